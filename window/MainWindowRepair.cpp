// Text that was written in one set and read in another ("РџСЂРёРІРµС‚" for "Привет"): when the
// source, read in the chosen set, is such text, the source field's preview shows it repaired
// under a line that says which mis-readings were found, and "Repair mis-read text" (the source
// field's context menu and F5) has the next Convert of that file write the repaired text in the
// destination set.
#include <algorithm>

#include "charsets/CharSet.h"
#include "conversion/ConversionMessages.h"
#include "conversion/MessageTexts.h"
#include "detection/Detection.h"
#include "detection/SamplePreview.h"
#include "MainWindowLogic.h"
#include "SettingsFile.h"

namespace vkt {
namespace {
constexpr std::size_t kPreviewLines = 10;
constexpr std::size_t kPreviewWidth = 100;
constexpr std::size_t kPreviewBytes = 16 * 1024;

// The first bytes a file opens with, up to `limit`.
std::string ReadFirstBytes(FileSystem& files, const std::string& path, std::size_t limit) {
    std::string bytes;
    auto file = files.OpenForReading(path);
    if (!file) return bytes;
    std::string block(4096, '\0');
    while (bytes.size() < limit) {
        const auto read = file->ReadSome(block.data(), block.size());
        if (!read || *read == 0) break;
        bytes.append(block.data(), *read);
    }
    return bytes;
}

}  // namespace

const RepairCatalogue& MainWindowLogic::Repairs() {
    if (!Repairs_) Repairs_ = std::make_unique<RepairCatalogue>(Files, Folders_.Data, Catalogue_);
    return *Repairs_;
}

std::optional<SourceRepair> MainWindowLogic::FindRepair(const std::string& path) {
    if (path.empty() || Catalogue_.NoCodeTables()) return std::nullopt;
    return FindSourceRepair(Repairs(), Files, path, View.Text(Control::ComboBox1));
}

// "Mis-read text (written in → read as): UTF-8 → Cyrillic (Windows-1251)"; a chain of two
// steps names both, the chains of a repair by line are set apart by semicolons.
std::string MainWindowLogic::RepairFinding(const RepairPlan& plan) {
    const MojibakeSearch& search = Repairs().Search();
    std::string chains;
    for (const MisreadingChain& chain : plan.Chains) {
        if (!chains.empty()) chains += "; ";
        for (std::size_t i = 0; i < chain.size(); ++i) {
            if (i > 0) chains += ", ";
            chains += EntryDescription(search.SetName(chain[i].Written));
            chains += " \u2192 ";
            chains += EntryDescription(search.SetName(chain[i].Read));
        }
    }
    return FillPlaceholders(RepairTexts_.Found, {chains});
}

// The file's first lines as the repair gives them, through the same reading as Convert's.
std::string MainWindowLogic::RepairedPreview(const std::string& path, const SourceRepair& repair) {
    RepairCount count;
    const CharSet utf8{std::string(kUtf8SetName), TextForm::Utf8, {}};
    RepairingFileSystem repairing(Files, path, *repair.Set, Repairs().Search(), repair.Plan, utf8, count);
    return PreviewSample(ReadFirstBytes(repairing, path, kPreviewBytes), BuiltInSet(std::string(kUtf8SetName), TextForm::Utf8),
                         kPreviewLines, kPreviewWidth);
}

// Nothing changes but the next Convert: the action says what it found, or that it found nothing.
void MainWindowLogic::RepairSourceText() {
    if (OptionsShown || !View.IsEnabled(Control::FilenameEdit1)) return;
    const std::string path = SourcePath();
    if (!ReadDetectionSample(Files, path)) return Interaction.ShowMessage(DetectionTexts_.Unreadable);
    const auto repair = FindRepair(path);
    if (!repair) return Interaction.ShowMessage(RepairTexts_.NothingToRepair);
    RepairArmed = RepairInEffect{path, View.Text(Control::ComboBox1)};
    std::string text = RepairFinding(repair->Plan);
    text += kMessageLineBreak;
    text += RepairTexts_.NextConvertRepairs;
    Interaction.ShowMessage(text);
}

// The repair is for the file and the set it was found in; another name or set undoes it.
bool MainWindowLogic::RepairApplies(const std::string& path) const {
    return RepairArmed && RepairArmed->Path == path && RepairArmed->SetEntry == View.Text(Control::ComboBox1);
}

// The source is read through its repair, which hands the text on in a set of its own; the
// check of the source is left out, as the repair has found which set it is read in.
RunResult MainWindowLogic::ConvertRepaired(ConversionRequest request, ConversionSettings settings,
                                           const SourceRepair& repair) {
    RepairCount count;
    const CharSet handedOn = RepairedTextSet(request.DestinationCharSet);
    RepairingFileSystem repairing(Files, request.SourceName, *repair.Set, Repairs().Search(), repair.Plan, handedOn,
                                  count);
    request.SourceCharSet = handedOn;
    settings.Guard = nullptr;
    return RunConversion(request, settings, {repairing, Host, Texts_.Messages});
}

}  // namespace vkt
