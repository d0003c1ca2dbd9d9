// What a conversion shows in the window: the progress bar in steps of its own (sizes are
// 64-bit), the caption, the busy cursor and Convert on the view, the boxes on the desktop.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/ConversionHost.h"
#include "window/MainWindowView.h"
#include "window/UserInteraction.h"

namespace vkt {

class MainWindowHost final : public ConversionHost {
public:
    MainWindowHost(MainWindowView& view, UserInteraction& interaction) : View(view), Interaction(interaction) {}

    // The bar's range and an empty bar, as the window starts.
    void ShowEmptyBar();

    void SetProgressMax(std::uint64_t maximum) override;
    void AdvanceProgress(std::uint64_t step) override;
    void ResetProgress() override;
    void SetCaption(const std::string& caption) override { View.SetCaption(caption); }
    void SetBusyCursor(bool busy) override { View.SetBusyCursor(busy); }
    void SetConvertEnabled(bool enabled) override { View.SetEnabled(Control::Button1, enabled); }
    void ShowMessage(const std::string& text) override { Interaction.ShowMessage(text); }
    QuestionAnswer AskQuestion(const std::string& text, const std::string& caption, QuestionButtons buttons) override {
        return Interaction.Ask(text, caption, buttons);
    }

private:
    static constexpr int kSteps = 1000;

    MainWindowView& View;
    UserInteraction& Interaction;
    std::uint64_t Maximum = 0;
    std::uint64_t Position = 0;
    int Shown = 0;
};

}  // namespace vkt
