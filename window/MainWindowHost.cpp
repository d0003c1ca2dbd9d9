// What a conversion shows in the window: progress, caption, cursor, Convert, boxes.
#include <algorithm>

#include "MainWindowLogic.h"

namespace vkt {

void MainWindowLogic::SetProgressMax(std::uint64_t maximum) {
    ProgressMaximum = maximum;
    ProgressShown = 0;
    View.SetProgress(0);
}

void MainWindowLogic::AdvanceProgress(std::uint64_t step) {
    ProgressPosition += step;
    const std::uint64_t steps = kProgressSteps;
    const std::uint64_t shown =
        ProgressMaximum == 0 ? steps : std::min(ProgressPosition, ProgressMaximum) * steps / ProgressMaximum;
    if (static_cast<int>(shown) != ProgressShown) {
        ProgressShown = static_cast<int>(shown);
        View.SetProgress(ProgressShown);
    }
}

void MainWindowLogic::ResetProgress() {
    ProgressPosition = 0;
    ProgressShown = 0;
    View.SetProgress(0);
}

void MainWindowLogic::SetCaption(const std::string& caption) { View.SetCaption(caption); }

void MainWindowLogic::SetBusyCursor(bool busy) { View.SetBusyCursor(busy); }

void MainWindowLogic::SetConvertEnabled(bool enabled) { View.SetEnabled(Control::Button1, enabled); }

void MainWindowLogic::ShowMessage(const std::string& text) { Interaction.ShowMessage(text); }

QuestionAnswer MainWindowLogic::AskQuestion(const std::string& text, const std::string& caption,
                                            QuestionButtons buttons) {
    return Interaction.Ask(text, caption, buttons);
}

}  // namespace vkt
