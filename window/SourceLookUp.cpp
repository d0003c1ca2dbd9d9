#include "window/SourceLookUp.h"

#include "charsets/CharSet.h"
#include "conversion/ConversionMessages.h"
#include "detection/Detection.h"
#include "detection/SamplePreview.h"
#include "data/SettingsFile.h"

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

// A tooltip draws a tab as a box: the preview shows the spaces up to the next tab stop instead.
std::string ExpandTabs(const std::string& lines) {
    constexpr std::size_t kTabWidth = 8;
    std::string shown;
    std::size_t column = 0;
    for (const char c : lines) {
        if (c == '\t') {
            const std::size_t spaces = kTabWidth - column % kTabWidth;
            shown.append(spaces, ' ');
            column += spaces;
            continue;
        }
        shown += c;
        if (c == '\n') column = 0;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;  // not inside a character
    }
    return shown;
}

// "Mis-read text (written in → read as): UTF-8 → Cyrillic (Windows-1251)"; a chain of two
// steps names both, the chains of a repair by line are set apart by semicolons.
std::string RepairFinding(const RepairTexts& texts, const MojibakeSearch& search, const RepairPlan& plan) {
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
    return FillPlaceholders(texts.Found, {chains});
}

// The file's first lines as the repair gives them, through the same reading as Convert's.
std::string RepairedPreview(FileSystem& files, const std::string& path, const FoundRepair& found) {
    RepairCount count;
    const CharSet utf8{std::string(kUtf8SetName), TextForm::Utf8, {}};
    RepairingFileSystem repairing(files, path, *found.Repair.Set, found.Catalogue->Search(), found.Repair.Plan, utf8,
                                  count);
    return PreviewSample(ReadFirstBytes(repairing, path, kPreviewBytes), BuiltInSet(std::string(kUtf8SetName), TextForm::Utf8),
                         kPreviewLines, kPreviewWidth);
}

std::optional<FoundRepair> FindRepair(FileSystem& files, const SourceLookUpInput& input,
                                      std::shared_ptr<const RepairCatalogue> catalogue) {
    const auto repair = FindSourceRepair(*catalogue, files, input.Source.Path, input.Source.SetEntry);
    if (!repair) return std::nullopt;
    return FoundRepair{*repair, catalogue, RepairFinding(input.Texts, catalogue->Search(), repair->Plan)};
}

}  // namespace

// Text that a repair applies to is shown repaired, under the line that says what was found.
SourceLookUp LookUpSource(FileSystem& files, const SourceLookUpInput& input) {
    SourceLookUp result;
    result.Repairs = input.Repairs;
    const std::string& path = input.Source.Path;
    const auto sample = path.empty() ? std::nullopt : ReadDetectionSample(files, path);
    if (!sample) return result;
    const auto set = LoadDetectableSet(files, ResolveCharSet(files, input.Folders, input.Source.SetEntry));
    if (!set) return result;
    result.Preview = ExpandTabs(PreviewSample(*sample, *set, kPreviewLines, kPreviewWidth));
    if (input.Sets.NoCodeTables()) return result;
    if (!result.Repairs) result.Repairs = std::make_shared<const RepairCatalogue>(files, input.Folders, input.Sets);
    result.Repair = FindRepair(files, input, result.Repairs);
    if (result.Repair) {
        result.Preview = result.Repair->Finding + "\n" + ExpandTabs(RepairedPreview(files, path, *result.Repair));
    }
    return result;
}

}  // namespace vkt
