#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/BackupChoice.h"
#include "cli/BatchSources.h"
#include "cli/CharSetNames.h"
#include "cli/CommandOptions.h"
#include "cli/ConsoleText.h"
#include "conversion/LineEnds.h"
#include "cli/ConversionBatch.h"
#include "charsets/FallbackTexts.h"
#include "cli/DetectSource.h"
#include "detection/DetectableSet.h"
#include "cli/ExitStatus.h"
#include "data/FileNames.h"
#include "data/PrintableAscii.h"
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

constexpr const char* kDescription =
    "vkt-convert: converts text files between 8-bit code pages, UNICODE (UTF-16LE), UTF-16BE\n"
    "and UTF-8\n"
    "  vkt-convert -f SET -t SET [options] [SOURCE [DESTINATION]]\n"
    "  vkt-convert -f SET -t SET [options] [-o FILE] SOURCE\n"
    "  vkt-convert -f SET -t SET (-b | -i | -d DIR) [options] SOURCE...\n"
    "  vkt-convert --detect [--tables DIR] FILE...\n"
    "  vkt-convert --list [--tables DIR]\n"
    "  vkt-convert --check [--tables DIR] TABLE...\n"
    "SOURCE - reads standard input, and so does no SOURCE when standard input is not a\n"
    "terminal; DESTINATION - or -o - writes standard output, and so does standard input given\n"
    "no DESTINATION. -t SET//TRANSLIT is --translit, as for iconv; -t SET//IGNORE leaves out\n"
    "what would be written as the default character, and the line counts it as dropped.\n"
    "-f auto detects each SOURCE's set and names it on standard error; a SOURCE in the -t set\n"
    "already is copied unchanged, one that is not text is not converted, and UTF-8 with\n"
    "ill-formed bytes is converted as -f UTF-8 converts it (into UTF-8 too).\n"
    "UNICODE is written behind the byte-order mark FF FE and read behind FF FE, FE FF or none\n"
    "(without a mark big-endian when its zero bytes say so). UTF-16BE is read behind FE FF or\n"
    "none and written without a mark unless --bom. UTF-8 is read with or without the mark\n"
    "EF BB BF and written without it unless --bom. The same set on both sides copies the file,\n"
    "unless --bom, --no-bom, --eol or a big-endian UNICODE source asks for a change.\n"
    "Characters that cannot be converted become the default character (U+FFFD in UNICODE and\n"
    "UTF-8); a line on standard error counts them and says where the first one is. With\n"
    "--strict such a file is not converted: a destination file or the output in place is not\n"
    "kept, the source stays as it was, and the exit status is 3 (what went to standard output\n"
    "stays written).\n"
    "--translit writes a character a code table lacks as its text in translit.txt (the\n"
    "program's folder, then yours: a line of yours replaces the shipped ones for its\n"
    "character), where the table holds that text; the line then also counts those and lists\n"
    "the characters, and only those replaced count for --strict.\n"
    "Before converting, each SOURCE is checked against its -f set: one that reads as text in\n"
    "another set (UTF-8 or UNICODE named as a code page, a file converted a second time), or\n"
    "that is not text in any set (NUL bytes, a PNG or gzip file) is\n"
    "not converted in place and exits 5; into a separate file it is converted after a warning,\n"
    "with --strict not at all. --force converts without the check.\n"
    "--repair undoes text that was read in the wrong set and saved again, once or twice (say,\n"
    "UTF-8 read as cp1251 and saved as UTF-8), the whole file or line by line, and says what\n"
    "it undid. A repair is taken only when writing the result back as it was misread gives\n"
    "the text again exactly and the result reads far better: text that reads well is never\n"
    "changed, nor repaired into letters no known language has; a line alone is repaired only\n"
    "through UTF-8. Example: vkt-convert --repair -f UTF-8 -t UTF-8 -i notes.txt";

constexpr const char* kFooter =
    "Exit status:\n"
    "  0  every file converted (or copied unchanged: both sets are the same)\n"
    "  1  a file was not converted; a message names it (--check: a table has a fault)\n"
    "  2  usage error: nothing was converted\n"
    "  3  --strict: a file held characters that would have been replaced (or dropped); it was not\n"
    "     converted\n"
    "  4  -f auto --strict: two sets that read a SOURCE differently are too close to call\n"
    "  5  a SOURCE reads as text in another set than the one -f names: it was not converted in\n"
    "     place (-b, -i) or with --strict; --force converts it anyway\n"
    "  128+N  stopped by the signal N (SIGINT, SIGTERM, SIGHUP); the file at hand is as it was";

constexpr const char* kCopyright = "Copyright (C) 2026 the vkt developers";

// What a bare vkt-convert, or one at a terminal with nothing to read, prints.
constexpr const char* kUsage =
    "Usage: vkt-convert -f SET -t SET [OPTION]... [SOURCE [DESTINATION]]\n"
    "Try 'vkt-convert --help' for more information.\n";

void Complain(const std::string& text) { WriteText(stderr, TerminalLines({}, text)); }

std::string WithSeparator(std::string folder) {
    if (folder.empty()) return "./";
    if (FileNameStart(folder) != folder.size()) folder += '/';
    return folder;
}

void DefineOptions(CLI::App& app, CommandOptions& options) {
    app.add_option("-f,--from", options.From, "Character set of SOURCE: UNICODE, UTF-16BE, UTF-8, a code table name or an alias")
        ->type_name("SET");
    app.add_option("-t,--to", options.To, "Character set of the output: UNICODE, UTF-16BE, UTF-8, a code table name or an alias")
        ->type_name("SET");
    app.add_option("SOURCE", options.Names, "The file to convert (- for standard input) and DESTINATION (- for standard output; left "
                   "out: the name the window proposes, letter.cp1251.txt); with -b, -i or -d every name is a "
                   "SOURCE, converted in turn")
        ->type_name("");
    app.add_option("-o,--output", options.Output, "Write the output to FILE (- for standard output)")
        ->type_name("FILE");
    app.add_option("--tables", options.TablesDir, "Folder of the code tables (default: the program's folder)")
        ->type_name("DIR");
    app.add_option("-c,--default-char", options.DefaultChar, "Character written for characters the output set lacks: one printable ASCII character, "
                   "space to ~ (default ?)")
        ->type_name("C");
    app.add_flag("-b,--backup", options.BackupWord,
                 "Convert each SOURCE in place, keeping the original as SOURCE.bak; --backup=numbered keeps "
                 "every original (SOURCE.bak, then SOURCE.bak.~1~, ~2~ ...), --backup=existing numbers them once "
                 "numbered ones exist; without =CONTROL the VERSION_CONTROL variable chooses, else simple")
        ->type_name("[=CONTROL]");
    app.add_option("-S,--suffix", options.SuffixWord,
                   "With -b: keep the original as SOURCE followed by SUFFIX instead of SOURCE.bak (numbered: "
                   "SOURCE SUFFIX.~N~); without it the SIMPLE_BACKUP_SUFFIX variable gives the suffix, else .bak")
        ->type_name("SUFFIX");
    app.add_flag("-i,--in-place", options.InPlace, "Convert each SOURCE in place, replacing it");
    app.add_option("-d,--output-dir", options.OutputDir, "Write each SOURCE's output into DIR under its own name")
        ->type_name("DIR");
    app.add_flag("--propose", options.Propose, "With -d: name each output as the window proposes (letter.cp1251.txt)");
    app.add_flag("--keep-unmapped", options.KeepUnmapped,
                 "Between two code tables, pass codes 128-255 that they leave unmapped unchanged");
    app.add_flag("--bom", options.Utf8Mark,
                 "Begin UTF-8 output with the byte-order mark EF BB BF, UTF-16BE output with FE FF");
    app.add_flag("--no-bom", options.NoMark, "Write no byte-order mark, also for UNICODE output");
    app.add_option("--eol", options.LineEnds, "Write every line end as LF, CR LF or CR (CR LF, CR and LF are each one)")
        ->type_name("lf|crlf|cr");
    app.add_flag("--translit", options.Transliterate,
                 "Write a character the output code table lacks as its fallback text from translit.txt "
                 "(a guillemet as <<, the euro sign as EUR) where the table holds it");
    app.add_flag("--overwrite", options.Overwrite, "Overwrite an existing DESTINATION");
    app.add_flag("-q,--quiet", options.Quiet, "No progress bar, and no line that names a proposed DESTINATION");
    app.add_flag("-v,--verbose", options.Verbose, "Say \"Converting complete.\" on standard error for each file");
    app.add_flag("-l,--list", options.List, "List the character sets: name, aliases, family, description");
    app.add_flag("--version", options.Version, "Print the version and exit");
    app.add_flag("--detect", options.Detect,
                 "For each name, rank the character sets by how plausibly they read the file, the best first");
    app.add_flag("--strict", options.Strict,
                 "Do not convert a file with characters that would be replaced (exit 3); with -f auto also convert "
                 "nothing when two sets that read SOURCE differently score too close (exit 4)");
    app.add_flag("--force", options.Force,
                 "Convert even a SOURCE that reads as text in another set than the one -f names (see above)");
    app.add_flag("--check", options.Check,
                 "Check each TABLE (a file, or an installed set's name) the way a conversion reads it (exit 1 on a fault)");
    app.add_flag("--repair", options.Repair,
                 "Repair text that was read in the wrong set and saved again (once or twice): undo the "
                 "mis-reading, then convert; a file with nothing to repair is converted as it is");
    app.footer(kFooter);
}

// Where -o and the standard streams (-) may stand.
std::optional<std::string> StreamUsageProblem(const CommandOptions& options) {
    const bool stream = std::any_of(options.Names.begin(), options.Names.end(), IsStandardStream);
    if (!options.Output.empty() && options.IsBatch()) {
        return "-o names the one DESTINATION: with -b, -i or -d each SOURCE has its own";
    }
    if (!options.Output.empty() && options.Names.size() > 1) return "DESTINATION given twice: as a name and with -o";
    if (stream && (options.Backup || options.InPlace)) {
        return "standard input (-) cannot be converted in place: -b and -i take files";
    }
    if (stream && !options.OutputDir.empty()) {
        return "-d names each output after its SOURCE, and standard input (-) has no name: use -o FILE";
    }
    return std::nullopt;
}

std::optional<std::string> UsageProblem(const CommandOptions& options) {
    if (options.From.empty() || options.To.empty()) return "both --from and --to are required";
    if (options.Names.empty()) return "SOURCE is required (- for standard input)";
    const int modes = int{options.Backup} + int{options.InPlace} + int{!options.OutputDir.empty()};
    if (modes > 1) return "--backup, --in-place and --output-dir exclude each other";
    if (options.Propose && options.OutputDir.empty()) return "--propose goes with --output-dir";
    if (!options.IsBatch() && options.Names.size() > 2) {
        return "more than SOURCE and DESTINATION: convert several files with -b, -i or -d DIR";
    }
    if (const auto problem = StreamUsageProblem(options)) return problem;
    if (options.DefaultChar.size() != 1 || !IsPrintableAscii(options.DefaultChar[0])) {
        return "--default-char takes one printable ASCII character: a letter, digit, punctuation mark or space "
               "(codes 20 to 7E)";
    }
    if (options.Utf8Mark && options.NoMark) return "--bom and --no-bom exclude each other";
    if (!options.LineEnds.empty() && !ParseLineEnd(options.LineEnds)) return "--eol takes lf, crlf or cr";
    return std::nullopt;
}

int PrintCharSets(const Catalogue& catalogue, FileSystem& files, const DataFolders& folders) {
    for (const auto& listing : ListCharSets(files, folders, catalogue)) {
        WriteText(stdout, ListingLine(listing) + "\n");
    }
    return kExitCompleted;
}

int DetectFiles(const CommandOptions& options, const Catalogue& catalogue, FileSystem& files,
                const DataFolders& folders) {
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
            report.insert(report.find('\n'), ", line ends " + ends);
        }
        WriteText(stdout, report);
        if (detection->Kind != SampleKind::Text) continue;
        if (const auto found = FindSourceRepair(repair, files, name, detection->Ranked.front().Name)) {
            WriteText(stdout, name + ": " + RepairProposal(repair, found->Plan) + "\n");
        }
    }
    return status;
}

bool IsAuto(const std::string& name) {
    return name.size() == 4 && std::equal(name.begin(), name.end(), "auto",
                                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// --translit: the fallback texts, kept in fallbacks, for the sets' conversions.
void TakeFallbacksIfAsked(const CommandOptions& options, FileSystem& files, const DataFolders& folders,
                          FallbackTexts& fallbacks, ChosenSets& sets) {
    if (!options.Transliterate) return;
    fallbacks = LoadFallbackTexts(files, folders);
    sets.Fallbacks = &fallbacks;
}

// -f auto: each source is converted from the set detected for it.
// The ill-formed bytes of a source that reads best as UTF-8: of the whole file, or of the
// detection's sample of a stream, which is all that can be read again.
std::optional<Utf8Flaws> FlawsOfSource(FileSystem& files, const std::string& source) {
    const auto stamp = files.StampOf(source);
    const std::uint64_t limit = stamp && stamp->Regular ? UINT64_MAX : kDetectionSampleSize;
    auto file = files.OpenForReading(source);
    if (!file) return std::nullopt;
    return FindUtf8Flaws(*file, limit);
}

int ConvertFromDetectedSets(const CommandOptions& options, ChosenSets sets, const Catalogue& catalogue,
                            FileSystem& files, const DataFolders& folders, const RepairCatalogue* repair) {
    int status = kExitCompleted;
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
        Complain(choice.Message);
        if (!choice.Entry) {
            status = std::max(status, choice.TooClose ? kExitTooClose : kExitFailed);
            continue;
        }
        CommandOptions one = options;
        one.Names = options.IsBatch() ? std::vector<std::string>{options.Names[i]} : options.Names;
        sets.From = ResolveCharSet(files, folders, *choice.Entry);
        sets.Mend = choice.Mend;
        status = std::max(status, ConvertEach(one, sets, files, nullptr, repair));
    }
    return status;
}

int Convert(const CommandOptions& options, const Catalogue& catalogue, FileSystem& files,
            const DataFolders& folders) {
    ChosenSets sets;
    const bool detect = IsAuto(options.From) && !CatalogueEntryForName(options.From, catalogue, files, folders);
    for (const auto& [name, entry] : {std::pair{&options.From, &sets.From}, std::pair{&options.To, &sets.To}}) {
        if (detect && name == &options.From) continue;
        const auto found = CatalogueEntryForName(*name, catalogue, files, folders);
        if (!found) {
            Complain("unknown character set \"" + *name + "\" (see --list)");
            return kExitUsage;
        }
        *entry = ResolveCharSet(files, folders, *found);
    }
    FallbackTexts fallbacks;
    TakeFallbacksIfAsked(options, files, folders, fallbacks, sets);
    std::optional<RepairCatalogue> repair;
    if (options.Repair) repair.emplace(files, folders, catalogue);
    const RepairCatalogue* repairing = repair ? &*repair : nullptr;
    if (detect) return ConvertFromDetectedSets(options, sets, catalogue, files, folders, repairing);
    SourceGuard guard(files, folders, catalogue.CharSets);
    return ConvertEach(options, sets, files, options.Force ? nullptr : &guard, repairing);
}

// suffix in any letter case; word in capitals.
bool IsSuffix(std::string_view suffix, std::string_view word) {
    return suffix.size() == word.size() &&
           std::equal(suffix.begin(), suffix.end(), word.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// iconv's suffixes after a set's name ("cp866//TRANSLIT//IGNORE"): //TRANSLIT asks for
// --translit, //IGNORE drops what cannot be written, and an empty one ("cp866//") is nothing.
// The name keeps what comes before them; false for any other suffix.
bool TakeIconvSuffixes(std::string& name, CommandOptions& options) {
    const auto start = name.find("//");
    if (start == std::string::npos) return true;
    std::string_view suffixes = std::string_view(name).substr(start + 2);
    for (;;) {
        const auto end = suffixes.find("//");
        const std::string_view suffix = suffixes.substr(0, end);
        if (IsSuffix(suffix, "TRANSLIT")) options.Transliterate = true;
        else if (IsSuffix(suffix, "IGNORE")) options.Drop = true;
        else if (!suffix.empty()) return false;
        if (end == std::string_view::npos) break;
        suffixes.remove_prefix(end + 2);
    }
    name.erase(start);
    return true;
}

// No argument at all, or Windows' "/?" alone.
bool AsksForUsage(int argc, [[maybe_unused]] char** argv) {
    if (argc <= 1) return true;
#ifdef _WIN32
    if (argc == 2 && std::string_view(argv[1]) == "/?") return true;
#endif
    return false;
}

// What the parser let through that is no option of ours, and option values that are options.
std::optional<std::string> ParseProblem(const std::vector<std::string>& leftOver, CommandOptions& options) {
    // The parser leaves "--", which ends the options, among what it did not take.
    for (const auto& argument : leftOver) {
        if (argument != "--") return "unknown option " + argument + " (vkt-convert --help lists them)";
    }
    // iconv's -c takes no value: "-c -f cp1251" must not make "-f" the default character.
    if (options.DefaultChar.size() > 1 && options.DefaultChar.front() == '-') {
        return "-c takes the default character, and \"" + options.DefaultChar +
               "\" is an option (vkt-convert -c ? ... writes ? for what cannot be converted)";
    }
    for (std::string* name : {&options.From, &options.To}) {
        if (!TakeIconvSuffixes(*name, options)) return "unknown suffix in \"" + *name + "\" (//TRANSLIT and //IGNORE are known)";
    }
    return std::nullopt;
}

// The arguments as the parser takes them, last first. "--suffix=" gives the option an empty
// value, as getopt reads it; the parser would take the next argument as the value instead.
std::vector<std::string> ParserArguments(int argc, char** argv, const CLI::App& app) {
    int end = argc;  // the options end at "--"
    for (int i = 1; i < argc && end == argc; ++i) {
        if (std::string_view(argv[i]) == "--") end = i;
    }
    std::vector<std::string> arguments;
    for (int i = argc - 1; i >= 1; --i) {
        const std::string_view argument = argv[i];
        const std::string name(argument.substr(0, argument.size() - 1));
        const CLI::Option* option =
            i < end && argument.starts_with("--") && argument.ends_with('=') ? app.get_option_no_throw(name) : nullptr;
        if (option != nullptr && option->get_expected_min() > 0) {
            arguments.emplace_back();
            arguments.push_back(name);
        } else {
            arguments.emplace_back(argument);
        }
    }
    return arguments;
}

}  // namespace

int RefuseUnmatchedPattern(const std::string& pattern) {
    Complain(pattern + ": no file matches this name");
    return kExitUsage;
}

int RunCommandLine(int argc, char** argv) {
    if (AsksForUsage(argc, argv)) {
        WriteText(stderr, kUsage);
        return kExitUsage;
    }
    CLI::App app{kDescription, "vkt-convert"};
    // A name that begins with "/" is a name on Windows too: options begin with "-" everywhere.
    app.allow_windows_style_options(false);
    // Unknown options are left over, so that the message can name them plainly.
    app.allow_extras();
    CommandOptions options;
    DefineOptions(app, options);
    try {
        app.parse(ParserArguments(argc, argv, app));
    } catch (const CLI::CallForHelp&) {
        WriteText(stdout, app.help());
        return kExitCompleted;
    } catch (const CLI::ParseError& error) {
        Complain(error.what());
        return kExitUsage;
    }
    if (const auto problem = ParseProblem(app.remaining(), options)) {
        Complain(*problem);
        return kExitUsage;
    }
    options.Backup = app.count("--backup") > 0;
    if (options.Backup) {
        std::string problem;
        // A flag given without a value leaves the text "true".
        const std::string word = options.BackupWord == "true" ? "" : options.BackupWord;
        const auto control = ChooseBackupControl(word, std::getenv("VERSION_CONTROL"), problem);
        if (!control) {
            Complain(problem);
            return kExitUsage;
        }
        options.Backups = *control;
        const auto givenSuffix = app.count("--suffix") > 0 ? std::optional(options.SuffixWord) : std::nullopt;
        const auto suffix = ChooseBackupSuffix(givenSuffix, std::getenv("SIMPLE_BACKUP_SUFFIX"), problem);
        if (!suffix) {
            Complain(problem);
            return kExitUsage;
        }
        options.BackupSuffix = *suffix;
    } else if (app.count("--suffix") > 0) {
        Complain("--suffix names the backup's suffix and goes with --backup");
        return kExitUsage;
    }
    for (auto& name : options.Names) name = ApartFromTheStreams(name);
    options.Output = ApartFromTheStreams(options.Output);
    if (options.Version) {
        std::printf("vkt-convert %s\n%s\n", VKT_VERSION, kCopyright);
        return kExitCompleted;
    }
    if (options.Detect && options.Names.empty()) {
        Complain("--detect needs at least one FILE");
        return kExitUsage;
    }
    if (options.Check && options.Names.empty()) {
        Complain("--check needs at least one TABLE");
        return kExitUsage;
    }
    // An empty name would be taken as a name left out.
    const bool emptyName = std::any_of(options.Names.begin(), options.Names.end(), [](const auto& n) { return n.empty(); });
    if (emptyName || (app.count("--output") > 0 && options.Output.empty()) ||
        (app.count("--output-dir") > 0 && options.OutputDir.empty())) {
        Complain("an empty name is no file: give SOURCE, DESTINATION, -o and -d a name");
        return kExitUsage;
    }
    if (!options.List && !options.Detect && !options.Check) {
        if (options.Names.empty() && StandardInputIsTerminal()) {
            WriteText(stderr, kUsage);
            return kExitUsage;
        }
        // No SOURCE: standard input to standard output, as a filter.
        if (options.Names.empty()) options.Names.push_back("-");
        if (const auto problem = UsageProblem(options)) {
            Complain(*problem);
            return kExitUsage;
        }
    }

    auto system = MakeSystemFileSystem();
    StandardStreams files(*system, kDetectionSampleSize);
    const DataFolders folders = options.TablesDir.empty()
        ? LocateProgramFolders(files, RunningProgramFolder(), ReadUserEnvironment()).Data
        : DataFolders{WithSeparator(options.TablesDir), ""};
    // A conversion between sets named plainly reads only their two tables, however many the
    // folder holds, unless the guard is to compare the source with every set; a repair looks
    // through every set.
    if (!options.List && !options.Detect && !options.Check && !options.Repair) {
        const auto from = EntryForPlainName(options.From, files, folders);
        const auto to = EntryForPlainName(options.To, files, folders);
        if (from && to) {
            ChosenSets sets{ResolveCharSet(files, folders, *from), ResolveCharSet(files, folders, *to)};
            FallbackTexts fallbacks;
            TakeFallbacksIfAsked(options, files, folders, fallbacks, sets);
            if (options.Force) return ConvertEach(options, sets, files, nullptr);
            SourceGuard guard(files, [&] { return LoadCatalogueSets(files, folders); });
            return ConvertEach(options, sets, files, &guard);
        }
    }
    const Catalogue catalogue = BuildCatalogue(files, folders);
    if (options.Check) return CheckTables(options.Names, catalogue, files);
    if (catalogue.NoCodeTables()) {
        Complain(NoCodeTablesMessage(MessageTexts{}, folders.Program));
        return kExitFailed;
    }
    if (options.List) return PrintCharSets(catalogue, files, folders);
    if (options.Detect) return DetectFiles(options, catalogue, files, folders);
    return Convert(options, catalogue, files, folders);
}

}  // namespace vkt
