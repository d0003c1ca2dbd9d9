/*
 * Scales 64-bit progress to the bar's 1000 steps; while advancing, the view is called only when
 * the step changes.
 */
#include "window/MainWindowHost.h"

#include <algorithm>

namespace vkt {

void MainWindowHost::ShowEmptyBar() {
    View.SetProgressRange(kSteps);
    ResetProgress();
}

void MainWindowHost::SetProgressMax(std::uint64_t maximum) {
    Maximum = maximum;
    Shown = 0;
    View.SetProgress(0);
}

void MainWindowHost::AdvanceProgress(std::uint64_t step) {
    Position += step;
    const std::uint64_t steps = kSteps;
    // A Maximum of 0 fills the bar instead of dividing by zero; with 2000, a Position of 500 shows
    // 250.
    const std::uint64_t shown = Maximum == 0 ? steps : std::min(Position, Maximum) * steps / Maximum;
    if (static_cast<int>(shown) != Shown) {
        Shown = static_cast<int>(shown);
        View.SetProgress(Shown);
    }
}

void MainWindowHost::ResetProgress() {
    Position = 0;
    Shown = 0;
    View.SetProgress(0);
}

}  // namespace vkt
