// Which set is the source file in? "Detect from the source file" (the source list's context
// menu and F3) selects the set that reads the file most plausibly, and the source field's
// tooltip shows the file's first lines as the selected set reads them, so that a wrong choice
// is seen before converting. Nothing is detected unless the user asks.
#include <algorithm>

#include "charsets/CharSet.h"
#include "conversion/ConversionRequest.h"
#include "detection/Detection.h"
#include "window/MainWindowLogic.h"

namespace vkt {
namespace {
constexpr const char* kDetectKey = "F3";
constexpr const char* kRepairKey = "F5";
}  // namespace

void MainWindowLogic::ShowMenuItems() {
    View.SetMenuItem(Control::ComboBox1, MenuAction::DetectSourceSet, DetectionTexts_.Action + "\t" + kDetectKey);
    View.SetMenuItem(Control::FilenameEdit1, MenuAction::RepairSource, RepairTexts_.Action + "\t" + kRepairKey);
}

// The name as Convert will take it, without its enclosing quotes.
std::string MainWindowLogic::SourcePath() const { return StripQuotes(View.Text(Control::FilenameEdit1)); }

// Every set of the list takes part. A set that reads the file as the best one does is as
// right as the best: it stays selected.
void MainWindowLogic::DetectSourceSet() {
    const auto& entries = Catalogue_.CharSets;
    if (OptionsShown || !View.IsEnabled(Control::ComboBox1) || entries.empty()) return;
    const auto sample = ReadDetectionSample(Files, SourcePath());
    if (!sample) return Interaction.ShowMessage(DetectionTexts_.Unreadable);
    const auto detection = CharSetDetector(LoadDetectableSets(Files, Folders_.Data, entries)).Detect(*sample);
    if (detection.Kind == SampleKind::NotText) return Interaction.ShowMessage(DetectionTexts_.NotText);
    if (detection.Kind == SampleKind::Empty || detection.Ranked.empty()) return;
    const std::string current = View.Text(Control::ComboBox1);
    for (const auto& ranked : detection.Ranked) {
        if (ranked.Reading == 0 && ranked.Name == current) return;
    }
    const auto best = std::find(entries.begin(), entries.end(), detection.Ranked.front().Name);
    if (best == entries.end()) return;
    View.Select(Control::ComboBox1, static_cast<long>(best - entries.begin()));
    Chosen(Control::ComboBox1);
}

SourceKey MainWindowLogic::CurrentSource() const { return {SourcePath(), View.Text(Control::ComboBox1)}; }

SourceLookUpInput MainWindowLogic::LookUpInput() const {
    return {CurrentSource(), Folders_.Data, Catalogue_, RepairTexts_, Repairs_};
}

// Run after every change of the source name and of the source set, and after a conversion,
// which may have rewritten the file. The look-up runs off the window's thread, one at a time:
// a change while one runs has the latest source looked up once it is done. The tooltip of
// another source is taken away at once.
void MainWindowLogic::RefreshPreview() {
    if (Ending) return;
    if (Shown && Shown->Source != CurrentSource()) {
        Shown.reset();
        View.SetToolTip(Control::FilenameEdit1, {});
    }
    if (LookUpRunning) {
        LookUpWanted = true;
        return;
    }
    LookUpRunning = true;
    LookUpWanted = false;
    Work.Start([this, input = LookUpInput()](FileSystem& files) -> BackgroundWork::Finish {
        return [this, source = input.Source, result = LookUpSource(files, input)] { LookUpDone(source, result); };
    });
}

// A result is shown only while the name and the set are still those it was made for and the
// file has not been converted since; otherwise the source as it is now is looked up.
void MainWindowLogic::LookUpDone(const SourceKey& source, const SourceLookUp& result) {
    LookUpRunning = false;
    if (result.Repairs) Repairs_ = result.Repairs;
    if (LookUpWanted || source != CurrentSource()) return RefreshPreview();
    Shown = ShownLookUp{source, result};
    View.SetToolTip(Control::FilenameEdit1, result.Preview);
}

// What the tooltip shows, when it is for the source as it is now and no look-up is on its way;
// otherwise the look-up runs here, on the window's thread, as the user asked for its result.
SourceLookUp MainWindowLogic::LookUpNow() {
    if (Shown && !LookUpRunning && Shown->Source == CurrentSource()) return Shown->Result;
    SourceLookUp result = LookUpSource(Files, LookUpInput());
    if (result.Repairs) Repairs_ = result.Repairs;
    return result;
}

void MainWindowLogic::MenuActionChosen(MenuAction action) {
    switch (action) {
    case MenuAction::DetectSourceSet: return DetectSourceSet();
    case MenuAction::RepairSource: return RepairSourceText();
    }
}

}  // namespace vkt
