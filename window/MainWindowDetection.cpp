// Which set is the source file in? "Detect from the source file" (the source list's context
// menu and F3) selects the set that reads the file most plausibly, and the source field's
// tooltip shows the file's first lines as the selected set reads them, so that a wrong choice
// is seen before converting. Nothing is detected unless the user asks.
#include <algorithm>

#include "charsets/CharSet.h"
#include "conversion/ConversionRequest.h"
#include "detection/Detection.h"
#include "detection/SamplePreview.h"
#include "MainWindowLogic.h"

namespace vkt {
namespace {
constexpr std::size_t kPreviewLines = 10;
constexpr std::size_t kPreviewWidth = 100;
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

// Run after every change of the source name and of the source set, and after a conversion,
// which may have rewritten the file. Text that a repair applies to is shown repaired, under
// the line that says what was found.
void MainWindowLogic::RefreshPreview() {
    std::string preview;
    const std::string path = SourcePath();
    const auto sample = path.empty() ? std::nullopt : ReadDetectionSample(Files, path);
    const auto set = sample ? LoadDetectableSet(Files, ResolveCharSet(Files, Folders_.Data, View.Text(Control::ComboBox1)))
                            : std::nullopt;
    if (set) preview = PreviewSample(*sample, *set, kPreviewLines, kPreviewWidth);
    if (const auto repair = set ? FindRepair(path) : std::nullopt) {
        preview = RepairFinding(repair->Plan) + "\n" + RepairedPreview(path, *repair);
    }
    View.SetToolTip(Control::FilenameEdit1, preview);
}

void MainWindowLogic::MenuActionChosen(MenuAction action) {
    switch (action) {
    case MenuAction::DetectSourceSet: return DetectSourceSet();
    case MenuAction::RepairSource: return RepairSourceText();
    }
}

}  // namespace vkt
