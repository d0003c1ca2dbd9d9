/*
 * Ranks character sets by how well they read a file's sample and turns the ranking into a report
 * or into the set to convert from. A detector built from the catalogue yields a Detection whose
 * Ranked list runs best first; entries with Reading 0 read the sample just as the first one does.
 * ChooseAutoSet takes its cases in order and the first that fits decides, so moving one changes
 * the outcome for files that fit several.
 */
#include "cli/DetectSource.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "charsets/CharSet.h"
#include "conversion/LineEnds.h"
#include "detection/DetectableSet.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

std::string Score(double score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", score);
    return text;
}

std::string KindText(SampleKind kind) {
    switch (kind) {
        case SampleKind::Empty: return "empty, any set will do";
        case SampleKind::Ascii: return "ASCII only, any 8-bit set or UTF-8 will do";
        case SampleKind::NotText: return "not text in any set";
        case SampleKind::Text: break;
    }
    return "text";
}

}  // namespace

CharSetDetector CatalogueDetector(FileSystem& files, const DataFolders& folders, const Catalogue& catalogue) {
    return CharSetDetector(LoadDetectableSets(files, folders, catalogue.CharSets));
}

std::optional<Detection> DetectFileCharSet(const CharSetDetector& detector, FileSystem& files, const std::string& path) {
    const auto sample = ReadDetectionSample(files, path);
    if (!sample) return std::nullopt;
    return detector.Detect(*sample);
}

std::string CommandLineSetName(const std::string& entry) {
    std::string name = EntryFileName(entry);
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the lowered copy is compared, so "CP866.TAB" becomes "CP866" with its letters kept; the
    // size test leaves a name that is just ".tab" whole.
    if (lower.size() > 4 && lower.ends_with(".tab")) name.resize(name.size() - 4);
    return name;
}

std::string SampleLineEnds(FileSystem& files, const std::string& path, const Detection& detection) {
    const auto sample = ReadDetectionSample(files, path);
    if (!sample || detection.Ranked.empty()) return {};
    const TextForm form = FormOf(detection.Ranked.front().Name);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sample->data());
    // UTF-16 without a mark is read big-endian when its zero bytes say so, as a conversion reads it.
    const bool littleMark = sample->starts_with("\xFF\xFE");
    // The mark FF FE settles the order before any guess; without it, FE FF or the guess from the
    // bytes can make the sample big-endian.
    const bool bigEndian = form == TextForm::Utf16 && !littleMark &&
                           (sample->starts_with("\xFE\xFF") ||
                            text::GuessUnitOrder(bytes, sample->size()) == text::UnitOrder::HighByteFirst);
    LineEndSurvey survey(form, bigEndian ? text::UnitOrder::HighByteFirst : text::UnitOrder::LowByteFirst);
    const bool marked = littleMark || sample->starts_with("\xFE\xFF");
    // A mark is no character of the text, so its two bytes stay out of the survey. In any form but
    // UTF-16 the same bytes are ordinary content and are kept.
    const std::size_t skipped = form == TextForm::Utf16 && marked ? 2 : 0;
    survey.Add(bytes + skipped, sample->size() - skipped);
    return std::string(LineEndName(survey.Kind()));
}

std::string DetectionReport(const std::string& path, const Detection& detection) {
    std::string report = path + ": " + KindText(detection.Kind) + "\n";
    for (const auto& ranked : detection.Ranked) {
        // Reading counts from 0 and the printed rank from 1: readings 0, 0, 1 come out as 1, 1, 2.
        report += std::to_string(ranked.Reading + 1) + "\t" + CommandLineSetName(ranked.Name) + "\t" +
                  Score(ranked.Score) + "\n";
    }
    return report;
}

namespace {

// "X" or "X (Y and Z read it the same)".
std::string BestWithEquals(const Detection& detection) {
    const auto& ranked = detection.Ranked;
    std::string text = CommandLineSetName(ranked.front().Name);
    std::vector<std::string> equals;
    // Stops at the first different reading, so it relies on the sets with Reading 0 standing
    // together at the front.
    for (std::size_t i = 1; i < ranked.size() && ranked[i].Reading == 0; ++i) {
        equals.push_back(CommandLineSetName(ranked[i].Name));
    }
    if (equals.empty()) return text;
    text += " (";
    for (std::size_t i = 0; i < equals.size(); ++i) {
        // Three equals come out as "A, B and C"; a single one gets no separator, and the singular
        // "reads" below.
        text += (i == 0 ? "" : i + 1 == equals.size() ? " and " : ", ") + equals[i];
    }
    return text + (equals.size() == 1 ? " reads" : " read") + " it the same)";
}

// "1 ill-formed byte (line 2, column 10)".
std::string FlawsText(const Utf8Flaws& flaws) {
    return std::to_string(flaws.Bytes) + (flaws.Bytes == 1 ? " ill-formed byte" : " ill-formed bytes") + " (line " +
           std::to_string(flaws.Line) + ", column " + std::to_string(flaws.Column) + ")";
}

// The destination set reads the file as the best set does.
bool ReadsAsTheBest(const Detection& detection, const std::string& destinationEntry) {
    for (const auto& ranked : detection.Ranked) {
        if (ranked.Reading != 0) break;
        if (ranked.Name == destinationEntry) return true;
    }
    return false;
}

}  // namespace

AutoChoice ChooseAutoSet(const std::string& path, const Detection& detection, const AutoContext& context) {
    const bool strict = context.Strict;
    const std::string& destinationEntry = context.DestinationEntry;
    // Has to come first: front() below needs at least one ranked set.
    if (detection.Ranked.empty()) return {std::nullopt, path + ": no character set to detect", false};
    if (detection.Kind == SampleKind::Empty || detection.Kind == SampleKind::Ascii) {
        const std::string what = detection.Kind == SampleKind::Empty ? "empty" : "ASCII only";
        // ASCII bytes are already right in an 8-bit set or UTF-8, but UTF-16 needs two bytes for
        // each character, so there the file takes a real conversion, with UTF-8 as its source set.
        if (FormOf(destinationEntry) == TextForm::Utf16) {
            return {std::string(kUtf8SetName), path + ": " + what + ", read as UTF-8", false};
        }
        return {destinationEntry, path + ": " + what + ", copied unchanged", false};
    }
    if (detection.Kind == SampleKind::NotText) return {std::nullopt, path + ": not text; not converted", false};
    const auto& best = detection.Ranked.front();
    // Stands before the same-set test: with UTF-8 as the destination, that test would answer first
    // and the ill-formed bytes would be copied as they are. The final true is Mend.
    if (FormOf(best.Name) == TextForm::Utf8 && context.Flaws.Bytes > 0) {
        return {best.Name, path + ": UTF-8 with " + FlawsText(context.Flaws), false, true};
    }
    if (ReadsAsTheBest(detection, destinationEntry)) {
        const std::string named = "already " + CommandLineSetName(destinationEntry);
        return {destinationEntry, path + ": " + named + (context.ChangeAsked ? "" : "; copied unchanged"), false};
    }
    if (strict && detection.Kind == SampleKind::Text && !HasClearBest(detection)) {
        // Looks for the best-ranked set with a different reading, to name it beside the winner.
        // Sets that share Reading 0 are no rivals; if there are no others, the loop ends and the
        // best set is chosen below.
        for (const auto& other : detection.Ranked) {
            if (other.Reading == 0) continue;
            return {std::nullopt,
                    path + ": " + CommandLineSetName(best.Name) + " (" + Score(best.Score) + ") and " +
                        CommandLineSetName(other.Name) + " (" + Score(other.Score) +
                        ") read it differently and are too close to call; name the set with -f",
                    true};
        }
    }
    return {best.Name, path + ": detected " + BestWithEquals(detection), false};
}

}  // namespace vkt
