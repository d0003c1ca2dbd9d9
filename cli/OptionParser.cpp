/*
 * Turns the arguments and a few environment values into CommandOptions, or into an answer that
 * ends the run: help, version, usage or a problem. DefineOptions binds the options, CLI11 parses
 * what ParserArguments prepared, and ParseProblem and Completed check and finish the result. The
 * order matters: the // suffixes must be off the set names, and Backup must be set, before
 * UsageProblem looks at them. The checking functions return a message or nullopt, and the first
 * message ends the work.
 */
#include "cli/OptionParser.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli/BackupChoice.h"
#include "cli/StandardStreams.h"
#include "conversion/LineEnds.h"
#include "data/FileNames.h"
#include "data/PrintableAscii.h"

namespace vkt {
namespace {

// Goes to the CLI::App constructor and so into --help. It is plain text tied to no code: a changed
// rule of the conversion has to be changed here as well.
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

// The numbers are written out here and not taken from ExitStatus.h, so the two must be kept in
// step by hand.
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

// The parser keeps references to these fields and writes into them while it parses, so options
// must outlive the parse call. A field whose option is not given keeps the default it has in
// CommandOptions.
void DefineOptions(CLI::App& app, CommandOptions& options) {
    app.add_option("-f,--from", options.From, "Character set of SOURCE: UNICODE, UTF-16BE, UTF-8, a code table name or an alias")
        ->type_name("SET");
    app.add_option("-t,--to", options.To, "Character set of the output: UNICODE, UTF-16BE, UTF-8, a code table name or an alias")
        ->type_name("SET");
    // One list takes all the names, since which of them is a DESTINATION depends on the mode;
    // UsageProblem checks their number once the mode is known.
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
    // Bound to a text rather than to Backup, so that the flag can carry =CONTROL. TakeBackupChoice
    // sets Backup itself after the parse.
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
    // --bom and --no-bom set a field each, so that UsageProblem can refuse the two together and a
    // run with neither can keep the set's usual mark.
    app.add_flag("--bom", options.Utf8Mark,
                 "Begin UTF-8 output with the byte-order mark EF BB BF, UTF-16BE output with FE FF");
    app.add_flag("--no-bom", options.NoMark, "Write no byte-order mark, also for UNICODE output");
    // Kept as the word typed; UsageProblem tries it with ParseLineEnd, which gives a wrong word
    // this program's own message.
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
    // Only Names is searched, because the batch modes are refused together with -o just below. "-
    // -" passes all these tests: standard input to standard output.
    const bool stream = std::any_of(options.Names.begin(), options.Names.end(), IsStandardStream);
    if (!options.Output.empty() && options.IsBatch()) {
        return "-o names the one DESTINATION: with -b, -i or -d each SOURCE has its own";
    }
    // A single name beside -o is the SOURCE; a second one would be another DESTINATION.
    if (!options.Output.empty() && options.Names.size() > 1) return "DESTINATION given twice: as a name and with -o";
    if (stream && (options.Backup || options.InPlace)) {
        return "standard input (-) cannot be converted in place: -b and -i take files";
    }
    if (stream && !options.OutputDir.empty()) {
        return "-d names each output after its SOURCE, and standard input (-) has no name: use -o FILE";
    }
    return std::nullopt;
}

// Asked only for a conversion, once Completed has filled in Backup and a left-out SOURCE. Just one
// problem is reported, so the order of the tests decides which one the user sees first.
std::optional<std::string> UsageProblem(const CommandOptions& options) {
    if (options.From.empty() || options.To.empty()) return "both --from and --to are required";
    if (options.Names.empty()) return "SOURCE is required (- for standard input)";
    // Each mode counts as 0 or 1: -b with -d DIR gives 1 + 0 + 1 = 2 and is refused, while 0 is
    // the plain SOURCE and DESTINATION form.
    const int modes = int{options.Backup} + int{options.InPlace} + int{!options.OutputDir.empty()};
    if (modes > 1) return "--backup, --in-place and --output-dir exclude each other";
    if (options.Propose && options.OutputDir.empty()) return "--propose goes with --output-dir";
    if (!options.IsBatch() && options.Names.size() > 2) {
        return "more than SOURCE and DESTINATION: convert several files with -b, -i or -d DIR";
    }
    if (const auto problem = StreamUsageProblem(options)) return problem;
    // The size is counted in bytes: an empty value has 0 and "é" in UTF-8 has 2, so both are
    // refused before the character itself is looked at.
    if (options.DefaultChar.size() != 1 || !IsPrintableAscii(options.DefaultChar[0])) {
        return "--default-char takes one printable ASCII character: a letter, digit, punctuation mark or space "
               "(codes 20 to 7E)";
    }
    if (options.Utf8Mark && options.NoMark) return "--bom and --no-bom exclude each other";
    if (!options.LineEnds.empty() && !ParseLineEnd(options.LineEnds)) return "--eol takes lf, crlf or cr";
    return std::nullopt;
}

// suffix in any letter case; word in capitals.
bool IsSuffix(std::string_view suffix, std::string_view word) {
    // The sizes must be compared first: this form of std::equal steps through word for the length
    // of suffix and would run past the end of a shorter word.
    return suffix.size() == word.size() &&
           std::equal(suffix.begin(), suffix.end(), word.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// iconv's suffixes after a set's name ("cp866//TRANSLIT//IGNORE"): //TRANSLIT asks for
// --translit, //IGNORE drops what cannot be written, and an empty one ("cp866//") is nothing.
// The name keeps what comes before them; false for any other suffix.
bool TakeIconvSuffixes(std::string& name, CommandOptions& options) {
    // Traced for "cp866//TRANSLIT//IGNORE": suffixes starts as "TRANSLIT//IGNORE" and end is 8, so
    // 10 characters are removed and "IGNORE" is left. There end is npos, substr takes all the
    // rest, and the loop stops; the name becomes "cp866".
    const auto start = name.find("//");
    if (start == std::string::npos) return true;
    std::string_view suffixes = std::string_view(name).substr(start + 2);
    for (;;) {
        const auto end = suffixes.find("//");
        const std::string_view suffix = suffixes.substr(0, end);
        if (IsSuffix(suffix, "TRANSLIT")) options.Transliterate = true;
        else if (IsSuffix(suffix, "IGNORE")) options.Drop = true;
        else if (!suffix.empty()) return false;
        // Must come before the removal: npos + 2 wraps round to 1, and the loop would go on with a
        // piece of the last suffix.
        if (end == std::string_view::npos) break;
        suffixes.remove_prefix(end + 2);
    }
    // Left to the end because suffixes is a view into name; cutting the name earlier would pull
    // the text from under the loop.
    name.erase(start);
    return true;
}

// No argument at all, or Windows' "/?" alone.
bool AsksForUsage(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return true;
#ifdef _WIN32
    if (arguments.size() == 1 && arguments[0] == "/?") return true;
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
    // Pointers, because the suffixes are cut from the options themselves. Both names set the same
    // two fields, so //TRANSLIT behind the -f set works like one behind the -t set.
    for (std::string* name : {&options.From, &options.To}) {
        if (!TakeIconvSuffixes(*name, options)) return "unknown suffix in \"" + *name + "\" (//TRANSLIT and //IGNORE are known)";
    }
    return std::nullopt;
}

// The arguments as the parser takes them, last first. "--suffix=" gives the option an empty
// value, as getopt reads it; the parser would take the next argument as the value instead.
std::vector<std::string> ParserArguments(const std::vector<std::string>& given, const CLI::App& app) {
    // Without a "--" this is given.end(), and every argument counts as standing among the options.
    const auto end = std::find(given.begin(), given.end(), "--");  // the options end at "--"
    std::vector<std::string> arguments;
    for (auto at = given.rbegin(); at != given.rend(); ++at) {
        const std::string_view argument = *at;
        // Worked out before it is known whether the argument ends in "=". For an empty argument
        // the size wraps to the largest value, which substr limits to the text's length, so the
        // name is empty too and option below is false.
        const std::string name(argument.substr(0, argument.size() - 1));
        // A reverse iterator's base() points one past its argument. With "--" at index 2, the
        // argument at index 1 has base 2 and may be an option, while "--" itself has base 3 and,
        // like what follows it, is passed on as it stands.
        const bool option = at.base() <= end && argument.starts_with("--") && argument.ends_with('=');
        const CLI::Option* found = option ? app.get_option_no_throw(name) : nullptr;
        // Only a known option that needs a value is split. A flag, which needs none, and an
        // unknown name keep their "=" and are left for the parser to judge.
        if (found != nullptr && found->get_expected_min() > 0) {
            // The list runs backwards, so the value goes in ahead of its option: "--suffix="
            // becomes "" and then "--suffix", and the parser, taking from the back, meets the
            // option first.
            arguments.emplace_back();
            arguments.push_back(name);
        } else {
            arguments.emplace_back(argument);
        }
    }
    return arguments;
}

CommandAnswer Problem(std::string message) { return {AnswerKind::Problem, std::move(message), kExitUsage}; }

// -b: the backup method and suffix from the options and the variables; -S alone is an error.
std::optional<std::string> TakeBackupChoice(const CLI::App& app, const CommandEnvironment& environment,
                                            CommandOptions& options) {
    // The count says whether the option was given at all; the text in BackupWord only says with
    // what value.
    options.Backup = app.count("--backup") > 0;
    if (!options.Backup) {
        if (app.count("--suffix") > 0) return "--suffix names the backup's suffix and goes with --backup";
        return std::nullopt;
    }
    std::string problem;
    // A flag given without a value leaves the text "true".
    const std::string word = options.BackupWord == "true" ? "" : options.BackupWord;
    const auto control = ChooseBackupControl(word, environment.VersionControl, problem);
    if (!control) return problem;
    options.Backups = *control;
    // Keeps a suffix that was not given (nullopt) apart from one given as empty text, which an
    // empty SuffixWord alone could not tell.
    const auto givenSuffix = app.count("--suffix") > 0 ? std::optional(options.SuffixWord) : std::nullopt;
    const auto suffix = ChooseBackupSuffix(givenSuffix, environment.SimpleBackupSuffix, problem);
    if (!suffix) return problem;
    options.BackupSuffix = *suffix;
    return std::nullopt;
}

std::optional<std::string> NamesProblem(const CLI::App& app, const CommandOptions& options) {
    if (options.Detect && options.Names.empty()) return "--detect needs at least one FILE";
    if (options.Check && options.Names.empty()) return "--check needs at least one TABLE";
    // An empty name would be taken as a name left out.
    const bool emptyName = std::any_of(options.Names.begin(), options.Names.end(), [](const auto& n) { return n.empty(); });
    // An option left out has empty text as well, so the count is needed to single out one that was
    // given an empty name.
    if (emptyName || (app.count("--output") > 0 && options.Output.empty()) ||
        (app.count("--output-dir") > 0 && options.OutputDir.empty())) {
        return "an empty name is no file: give SOURCE, DESTINATION, -o and -d a name";
    }
    return std::nullopt;
}

// What the parser took, checked and completed; the answer instead when it is wrong.
ParsedCommandLine Completed(const CLI::App& app, const CommandEnvironment& environment, CommandOptions options) {
    // Comes first because the later checks depend on Backup; a wrong backup choice is therefore
    // reported even beside --version.
    if (const auto problem = TakeBackupChoice(app, environment, options)) return {std::nullopt, Problem(*problem)};
    // Names and Output take their final form before any check looks for standard streams. The "-"
    // added below for a missing SOURCE comes after this step and stays a plain "-".
    for (auto& name : options.Names) name = ApartFromTheStreams(name);
    options.Output = ApartFromTheStreams(options.Output);
    // Answered before the names and sets are checked, so --version needs neither.
    if (options.Version) {
        return {std::nullopt, {AnswerKind::Version, std::string("vkt-convert ") + VKT_VERSION + "\n" + kCopyright + "\n",
                               kExitCompleted}};
    }
    if (const auto problem = NamesProblem(app, options)) return {std::nullopt, Problem(*problem)};
    // --list, --detect and --check convert nothing and may come without -f and -t, which
    // UsageProblem would demand.
    if (!options.List && !options.Detect && !options.Check) {
        // Has to precede the step that fills in "-": otherwise a command without names would sit
        // at the terminal, waiting for typed input.
        if (options.Names.empty() && environment.InputIsTerminal) return {std::nullopt, {AnswerKind::Usage, kUsage, kExitUsage}};
        // No SOURCE: standard input to standard output, as a filter.
        if (options.Names.empty()) options.Names.push_back("-");
        if (const auto problem = UsageProblem(options)) return {std::nullopt, Problem(*problem)};
    }
    // The options hold a value only here; every other return leaves them empty and fills the
    // answer, which is how a caller tells the two apart.
    return {std::move(options), {}};
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments, const CommandEnvironment& environment) {
    // The parser itself requires no option, so an empty command line would get through it and,
    // with input piped in, end in the complaint about --from and --to instead of the usage text.
    if (AsksForUsage(arguments)) return {std::nullopt, {AnswerKind::Usage, kUsage, kExitUsage}};
    CLI::App app{kDescription, "vkt-convert"};
    // A name that begins with "/" is a name on Windows too: options begin with "-" everywhere.
    app.allow_windows_style_options(false);
    // Unknown options are left over, so that the message can name them plainly.
    app.allow_extras();
    CommandOptions options;
    DefineOptions(app, options);
    // CLI11 reports --help by throwing CallForHelp, which derives from ParseError. It has to be
    // caught first, or a request for help would end as a usage problem.
    try {
        app.parse(ParserArguments(arguments, app));
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, {AnswerKind::Help, app.help(), kExitCompleted}};
    } catch (const CLI::ParseError& error) {
        return {std::nullopt, Problem(error.what())};
    }
    // Leftover arguments are no error to the parser once extras are allowed, so a mistyped option
    // would go unnoticed without this check.
    if (const auto problem = ParseProblem(app.remaining(), options)) return {std::nullopt, Problem(*problem)};
    return Completed(app, environment, std::move(options));
}

}  // namespace vkt
