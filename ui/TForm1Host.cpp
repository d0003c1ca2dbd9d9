// What a conversion shows in the window: progress, caption, cursor, Convert, boxes.
#include <QApplication>

#include <algorithm>

#include "TForm1.h"

namespace vkt {
namespace {
constexpr int kProgressSteps = 1000;  // the bar's own range; sizes are 64-bit
}

void TForm1::SetProgressMax(std::uint64_t maximum) {
    ProgressMaximum = maximum;
    ProgressBar1->setRange(0, kProgressSteps);
    ProgressBar1->setValue(0);
}

// Adds to a running total and scales it to the bar's 1000 steps. With a maximum of 4000, a total
// of 1000 shows as 250; a total of 5000 is cut to 4000 and shows as 1000. A maximum of 0 gives a
// full bar instead of a division by zero.
void TForm1::AdvanceProgress(std::uint64_t step) {
    ProgressPosition += step;
    const std::uint64_t shown = ProgressMaximum == 0 ? kProgressSteps
                                                     : std::min(ProgressPosition, ProgressMaximum) * kProgressSteps /
                                                           ProgressMaximum;
    // Small steps often leave the shown value alone: at a maximum of 4000, totals 1000 and 1003
    // both give 250, and nothing is painted.
    if (static_cast<int>(shown) != ProgressBar1->value()) {
        ProgressBar1->setValue(static_cast<int>(shown));
        ProgressBar1->repaint();  // no events are handled while a conversion runs
    }
}

// Clears the running total as well as the bar; SetProgressMax leaves the total as it is.
void TForm1::ResetProgress() {
    ProgressPosition = 0;
    ProgressBar1->setValue(0);
}

void TForm1::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromLocal8Bit(caption));
    repaint();
}

void TForm1::SetBusyCursor(bool busy) { SetBusyCursorShown(busy); }

void TForm1::SetBusyCursorShown(bool busy) {
    // Qt stacks override cursors, so a second push would need a second restore; a repeated state
    // is ignored.
    if (busy == CursorBusy) return;
    CursorBusy = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void TForm1::SetConvertEnabled(bool enabled) { Button1->setEnabled(enabled); }

void TForm1::ShowMessage(const std::string& text) { Interaction.ShowMessage(text); }

QuestionAnswer TForm1::AskQuestion(const std::string& text, const std::string& caption, QuestionButtons buttons) {
    return Interaction.Ask(text, caption, buttons);
}

}  // namespace vkt
