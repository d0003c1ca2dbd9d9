/*
 * Carries out a command line from its arguments to the exit status. RunCommandLine has the
 * arguments parsed; a command line that runs nothing is answered at once, any other goes to
 * RunOptions. A conversion between two plainly named sets starts there without a catalogue, while
 * other requests build the catalogue first and are then handed to the check, the listing, the
 * detection or Convert. Loops over several sources go on after a failure and keep the greatest
 * status by std::max. Results go to standard output, complaints to standard error.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/BatchSources.h"
#include "cli/CharSetNames.h"
#include "cli/CommandOptions.h"
#include "cli/OptionParser.h"
#include "cli/ConsoleText.h"
#include "conversion/LineEnds.h"
#include "cli/ConversionBatch.h"
#include "charsets/FallbackTexts.h"
#include "cli/DetectSource.h"
#include "detection/DetectableSet.h"
#include "cli/ExitStatus.h"
#include "data/FileNames.h"
#include "data/ProgramFolders.h"
#include "cli/RepairSource.h"
#include "cli/StandardStreams.h"
#include "cli/TableCheckReport.h"
#include "cli/Terminal.h"
#include "cli/TerminalHost.h"
#include "cli/TerminalText.h"
#include "cli/Utf8Flaws.h"

namespace vkt {
namespace {

void Complain(const std::string& text) { WriteText(stderr, TerminalLines({}, text)); }

// File names are appended to the result directly, so it has to end in a separator: "tables"
// becomes "tables/", while "tables/" stays, because no file name follows its last separator. An
// empty name becomes "./", since a lone "/" would mean the root.
std::string WithSeparator(std::string folder) {
    if (folder.empty()) return "./";
    if (FileNameStart(folder) != folder.size()) folder += '/';
    return folder;
}

int PrintCharSets(const Catalogue& catalogue, FileSystem& files, const DataFolders& folders) {
    for (const auto& listing : ListCharSets(files, folders, catalogue)) {
        WriteText(stdout, ListingLine(listing) + "\n");
    }
    return kExitCompleted;
}

int DetectFiles(const CommandOptions& options, const Catalogue& catalogue, FileSystem& files,
                const DataFolders& folders) {
    // Both are built once, before the loop, and serve every name.
    const RepairCatalogue repair(files, folders, catalogue);
    const CharSetDetector detector = CatalogueDetector(files, folders, catalogue);
    int status = kExitCompleted;
    for (const auto& path : options.Names) {
        const std::string name = SourceNameOf(path);
        const auto detection = DetectFileCharSet(detector, files, name);
        if (!detection) {
            Complain(name + ": cannot be read");
            status = std::max(status, kExitFailed);
            continue;
        }
        std::string report = DetectionReport(name, *detection);
        if (const std::string ends = SampleLineEnds(files, name, *detection); !ends.empty()) {
            // The line ends go at the end of the report's first line. The report must contain a
            // newline: without one, find gives npos and insert throws.
            report.insert(report.find('\n'), ", line ends " + ends);
        }
        WriteText(stdout, report);
        // Samples of another kind leave here, before Ranked.front() is read, which needs at least
        // one ranked set.
        if (detection->Kind != SampleKind::Text) continue;
        if (const auto found = FindSourceRepair(repair, files, name, detection->Ranked.front().Name)) {
            WriteText(stdout, name + ": " + RepairProposal(repair, found->Plan) + "\n");
        }
    }
    return status;
}

bool IsAuto(const std::string& name) {
    // The length is compared first, so that std::equal stays within "auto": "Auto" matches,
    // "autos" does not. The cast matters because std::tolower is undefined for negative char
    // values, which bytes above 127 can be.
    return name.size() == 4 && std::equal(name.begin(), name.end(), "auto",
                                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// --translit: the fallback texts, kept in fallbacks, for the sets' conversions.
void TakeFallbacksIfAsked(const CommandOptions& options, FileSystem& files, const DataFolders& folders,
                          FallbackTexts& fallbacks, ChosenSets& sets) {
    if (!options.Transliterate) return;
    fallbacks = LoadFallbackTexts(files, folders);
    // Only the address is stored, and copies of sets carry it along, so the caller's fallbacks
    // must outlive every conversion made with them.
    sets.Fallbacks = &fallbacks;
}

// -f auto: each source is converted from the set detected for it.
// The ill-formed bytes of a source that reads best as UTF-8: of the whole file, or of the
// detection's sample of a stream, which is all that can be read again.
std::optional<Utf8Flaws> FlawsOfSource(FileSystem& files, const std::string& source) {
    const auto stamp = files.StampOf(source);
    // A source without a stamp counts as a stream as well. RunOptions gives StandardStreams the
    // same constant, so the two uses have to change together.
    const std::uint64_t limit = stamp && stamp->Regular ? UINT64_MAX : kDetectionSampleSize;
    auto file = files.OpenForReading(source);
    if (!file) return std::nullopt;
    return FindUtf8Flaws(*file, limit);
}

// sets is taken by value: From and Mend are overwritten for each source, while To and Fallbacks
// stay as the caller chose them.
int ConvertFromDetectedSets(const CommandOptions& options, ChosenSets sets, const Catalogue& catalogue,
                            FileSystem& files, const DataFolders& folders, const RepairCatalogue* repair) {
    int status = kExitCompleted;
    // Outside a batch a second name is the destination: "a.txt b.txt" is one source, but two with
    // -i.
    const std::size_t sources = options.IsBatch() ? options.Names.size() : 1;
    // Looked at together, as a batch of one set does: each file is converted once, whatever
    // its names, and no source is lost under another's backup.
    const auto checks = options.IsBatch() ? CheckBatchSources(options.Names, BatchShapeOf(options), files)
                                          : std::vector<SourceCheck>(sources);
    const CharSetDetector detector = CatalogueDetector(files, folders, catalogue);
    for (std::size_t i = 0; i < sources; ++i) {
        const std::string source = SourceNameOf(options.Names[i]);
        if (checks[i].Verdict != SourceVerdict::Convert) {
            WriteText(stderr, TerminalLines({source, {}}, VerdictMessage(checks[i])));
            if (VerdictFails(checks[i])) status = std::max(status, kExitFailed);
            continue;
        }
        const auto detection = DetectFileCharSet(detector, files, source);
        if (!detection) {
            Complain(source + ": cannot be read");
            status = std::max(status, kExitFailed);
            continue;
        }
        // The third value tells that a mark or the line ends are to change, which is work to do
        // even where the detected set equals the output set.
        AutoContext context{sets.To.Entry, options.Strict, options.Utf8Mark || options.NoMark || !options.LineEnds.empty(), {}};
        if (!detection->Ranked.empty() && FormOf(detection->Ranked.front().Name) == TextForm::Utf8) {
            const auto flaws = FlawsOfSource(files, source);
            if (!flaws) {
                Complain(source + ": cannot be read");
                status = std::max(status, kExitFailed);
                continue;
            }
            context.Flaws = *flaws;
        }
        const auto choice = ChooseAutoSet(source, *detection, context);
        // Said whether or not a set was chosen; on standard error it cannot mix with converted
        // text on standard output.
        Complain(choice.Message);
        if (!choice.Entry) {
            status = std::max(status, choice.TooClose ? kExitTooClose : kExitFailed);
            continue;
        }
        CommandOptions one = options;
        // In a batch ConvertEach gets just this source; otherwise all names stay, or a destination
        // given as the second name would be lost.
        one.Names = options.IsBatch() ? std::vector<std::string>{options.Names[i]} : options.Names;
        sets.From = ResolveCharSet(files, folders, *choice.Entry);
        sets.Mend = choice.Mend;
        // No guard is passed, since the set comes from the source's own detection and not from a
        // name the user gave.
        status = std::max(status, ConvertEach(one, sets, files, nullptr, repair));
    }
    return status;
}

int Convert(const CommandOptions& options, const Catalogue& catalogue, FileSystem& files,
            const DataFolders& folders) {
    ChosenSets sets;
    // "auto" asks for detection only when the catalogue has no set of that name; a code table
    // called auto is used as a table.
    const bool detect = IsAuto(options.From) && !CatalogueEntryForName(options.From, catalogue, files, folders);
    for (const auto& [name, entry] : {std::pair{&options.From, &sets.From}, std::pair{&options.To, &sets.To}}) {
        // Pointers are compared, not texts: with "-f auto -t auto" the source name is skipped, but
        // the output name is still looked up and refused as unknown.
        if (detect && name == &options.From) continue;
        const auto found = CatalogueEntryForName(*name, catalogue, files, folders);
        if (!found) {
            Complain("unknown character set \"" + *name + "\" (see --list)");
            return kExitUsage;
        }
        *entry = ResolveCharSet(files, folders, *found);
    }
    // Declared in this function so that it outlives the conversions below, which reach it through
    // sets.Fallbacks.
    FallbackTexts fallbacks;
    TakeFallbacksIfAsked(options, files, folders, fallbacks, sets);
    std::optional<RepairCatalogue> repair;
    if (options.Repair) repair.emplace(files, folders, catalogue);
    const RepairCatalogue* repairing = repair ? &*repair : nullptr;
    if (detect) return ConvertFromDetectedSets(options, sets, catalogue, files, folders, repairing);
    SourceGuard guard(files, folders, catalogue.CharSets);
    return ConvertEach(options, sets, files, options.Force ? nullptr : &guard, repairing);
}

// What a command line that runs nothing says, where the program always said it.
int Answer(const CommandAnswer& answer) {
    switch (answer.Kind) {
    case AnswerKind::Help:
    case AnswerKind::Version: WriteText(stdout, answer.Text); break;
    case AnswerKind::Usage: WriteText(stderr, answer.Text); break;
    case AnswerKind::Problem: Complain(answer.Text); break;
    }
    return answer.Status;
}

int RunOptions(const CommandOptions& options) {
    auto system = MakeSystemFileSystem();
    // files works on top of *system, so system is declared first and destroyed last.
    StandardStreams files(*system, kDetectionSampleSize);
    const DataFolders folders = options.TablesDir.empty()
        ? LocateProgramFolders(files, RunningProgramFolder(), ReadUserEnvironment()).Data
        : DataFolders{WithSeparator(options.TablesDir), ""};
    // A conversion between sets named plainly reads only their two tables, however many the
    // folder holds, unless the guard is to compare the source with every set; a repair looks
    // through every set.
    if (!options.List && !options.Detect && !options.Check && !options.Repair) {
        // "auto" without a table of that name gives nullopt here and so reaches Convert, which
        // recognises it.
        const auto from = EntryForPlainName(options.From, files, folders);
        const auto to = EntryForPlainName(options.To, files, folders);
        if (from && to) {
            ChosenSets sets{ResolveCharSet(files, folders, *from), ResolveCharSet(files, folders, *to)};
            FallbackTexts fallbacks;
            TakeFallbacksIfAsked(options, files, folders, fallbacks, sets);
            if (options.Force) return ConvertEach(options, sets, files, nullptr);
            // The guard gets a function instead of loaded sets, which leaves the loading to it.
            // The lambda holds files and folders by reference, so both must outlive the guard.
            SourceGuard guard(files, [&] { return LoadCatalogueSets(files, folders); });
            return ConvertEach(options, sets, files, &guard);
        }
    }
    const Catalogue catalogue = BuildCatalogue(files, folders);
    // Comes before the test for code tables, so a check runs even when the catalogue has none;
    // listing, detection and conversion end there with a message.
    if (options.Check) return CheckTables(options.Names, catalogue, files);
    if (catalogue.NoCodeTables()) {
        Complain(NoCodeTablesMessage(MessageTexts{}, folders.Program));
        return kExitFailed;
    }
    if (options.List) return PrintCharSets(catalogue, files, folders);
    if (options.Detect) return DetectFiles(options, catalogue, files, folders);
    return Convert(options, catalogue, files, folders);
}

}  // namespace

int RefuseUnmatchedPattern(const std::string& pattern) {
    Complain(pattern + ": no file matches this name");
    return kExitUsage;
}

int RunCommandLine(int argc, char** argv) {
    // With argc 0 both ends of the range are argv, giving no arguments instead of a range that
    // starts past its end; with argc 3 the two after the program name are taken.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    // std::getenv gives a null pointer for a variable that is not set, and it is passed on as it
    // is.
    const CommandEnvironment environment{std::getenv("VERSION_CONTROL"), std::getenv("SIMPLE_BACKUP_SUFFIX"),
                                         StandardInputIsTerminal()};
    const ParsedCommandLine parsed = ParseCommandLine(arguments, environment);
    if (!parsed.Options) return Answer(parsed.Answer);
    return RunOptions(*parsed.Options);
}

}  // namespace vkt
