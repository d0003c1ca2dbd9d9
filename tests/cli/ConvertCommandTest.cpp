/*
 * Runs the built vkt-convert as a child process in scratch folders and checks its exit status, its
 * output streams and the files it leaves behind. Most tests are rows of two kinds of case, one for
 * named files and one for pipes: a row becomes files and an argument list, the program runs once,
 * and the whole data folder is read back and compared, so a stray or lost file fails like a wrong
 * byte. Single tests cover what needs a terminal, a full device, changed permissions, an installed
 * copy or the shipped tables. Tests that need files make their own folders, so no state passes
 * between them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// Six bytes that most cases convert: two letters that table a knows, three ASCII characters and,
// in column 6, a code that a has no entry for. The reports expected below depend on that layout,
// so a change here changes their column, code and count too.
const std::string kOriginal = "\xC0\xC1 ok\xFF";
const std::string kInB = "\xE1\xE2 ok?";  // 0xFF is unmapped: the default character
// The report of kOriginal's last code, which table a leaves out.
const std::string kFFReplaced = "vkt-convert: letter.txt: 1 character could not be converted (first at line 1, column 6, code FF)\n";
// The length must be given because the text holds zero bytes, at the first of which a plain
// literal would end. The 14 bytes are the mark FF FE and six characters of two bytes, low byte
// first: 10 04 is U+0410. The unmapped FF becomes the default character here as well, written as
// 3F 00.
const std::string kAsUnicode = std::string("\xFF\xFE\x10\x04\x11\x04 \0o\0k\0?\0", 14);
// U+0410 and U+0411 take two bytes each in UTF-8, D0 90 and D0 91; the rest is ASCII and
// unchanged.
const std::string kAsUtf8 = "\xD0\x90\xD0\x91 ok?";
// Expected for a line feed, for 7F, for an accented letter that takes two bytes in UTF-8, and for
// the two letters "ab". A space is accepted, so the range includes its lower end. It is a usage
// error, so these cases also expect the source untouched and no output file.
const std::string kDefaultCharUsage = "vkt-convert: --default-char takes one printable ASCII character: a letter, digit, "
                                      "punctuation mark or space (codes 20 to 7E)\n";
// Printed on standard error with exit status 2 when there are no arguments at all, and when the
// sets are given but the text would have to be typed at a terminal.
const std::string kUsage = "Usage: vkt-convert -f SET -t SET [OPTION]... [SOURCE [DESTINATION]]\n"
                           "Try 'vkt-convert --help' for more information.\n";
// The same report as without --strict, with the refusal added before the line's end. Cases that
// expect it also expect status 3 and the files exactly as they were: no new destination, an
// existing one unchanged, and an older .bak not replaced.
const std::string kStrictFF = "vkt-convert: letter.txt: 1 character could not be converted (first at line 1, column 6, code FF); not converted (--strict)\n";

// One run of the program with everything it must leave behind. The rows fill the fields by
// position, so a field added or moved here has to be added or moved in every row.
struct CommandCase {
    const char* Name;
    // The program's path is put in front by the test, so the row with an empty list really runs
    // the program without arguments.
    std::vector<std::string> Args;                // {T}: the tables folder, {D}: the data folder
    std::map<std::string, std::string> Before;    // files of the data folder before the run ("name/": a folder)
    // 0 also when characters were replaced or dropped and only reported; 1 when a file or the
    // tables could not be used; 2 for a usage error; 3 when --strict refused a text. In a batch
    // the worst counts: one text refused and one source missing give 3, although another file was
    // converted.
    int ExitCode;
    // Compared as it stands, without {T} or {D} being filled in. It is empty unless the row asks
    // for a list or sends the text to "-"; reports and the -v messages are expected in Err, so
    // that they never mix with converted text.
    std::string Out;
    std::string Err;                              // {D} stands for the data folder
    // Folders count too, as "name/". A row that starts with only "in/x.txt" must therefore list
    // "in/" as well as "in/x.txt" here.
    std::map<std::string, std::string> After;     // every file of the data folder afterwards
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// parameter would be shown as a dump of the object's bytes.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.Name; }

// Fills in the folders' paths, which are known only once the test has made them, while the rows
// are written beforehand. It is used for the arguments and for the expected messages, so a path is
// spelled the same in both: "{D}" in the row NoTables becomes the data folder's path as argument
// and again in the expected line.
std::string Expand(std::string text, const test::TempFolder& tables, const test::TempFolder& data) {
    for (const auto& [mark, value] : {std::pair{std::string("{T}"), tables.Path()}, std::pair{std::string("{D}"), data.Path()}}) {
        // The search goes on behind the inserted path, not at its start: a path that itself
        // contained the mark would otherwise be expanded again without end.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// Every file and folder under the folder, folders as "name/" with an empty content.
std::map<std::string, std::string> FilesOf(const test::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        // The name is taken relative to the folder and with "/" as separator on every system, so
        // it can be compared with the names written in the rows.
        const std::string name = std::filesystem::relative(entry.path(), folder.Path()).generic_string();
        if (entry.is_directory()) files[name + "/"] = "";
        else files[name] = folder.Read(name).value_or("<unreadable>");
    }
    return files;
}

// Sets up the data folder from the same kind of map that FilesOf returns, so a row can use one map
// for before and after. An entry ending in "/" makes an empty folder; a file may also name folders
// that have no entry of their own.
void MakeFiles(const test::TempFolder& folder, const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) {
        if (name.ends_with('/')) std::filesystem::create_directories(folder.Path(name));
        else {
            // Must come before the write, since "in/x.txt" needs its folder "in" first. For a
            // plain name the parent is the data folder itself, which exists already, and the call
            // then does nothing.
            std::filesystem::create_directories(std::filesystem::path(folder.Path(name)).parent_path());
            folder.Write(name, bytes);
        }
    }
}

// Empty, as the folders belong to the test body: each row gets fresh ones, and the rows can run
// alone or in any order.
class ConvertCommand : public ::testing::TestWithParam<CommandCase> {};

// For SeparateFile, table a reads C0 as U+0410 and b writes that as E1, C1 becomes E2 in the same
// way, " ok" stays, and FF, which a lacks, becomes "?". So out.txt holds kInB, one report goes to
// standard error, the status is still 0, and letter.txt must be found unchanged.
TEST_P(ConvertCommand, RunsAsDocumented) {
    const CommandCase& c = GetParam();
    test::TempFolder tables, data;
    // A table's lines give a Unicode number and then the byte that stands for it. None of the four
    // tables lists ASCII, yet the rows expect " ok" to come through, so ASCII needs no entry.
    tables.Write("a.tab", "#Test A\r\n0410 C0\r\n0411 C1\r\n");
    // Bee and b-alias are further names for b: "-f b -t bee" is one set named twice and copies the
    // bytes, even FF, without a report. The output's proposed name uses the table's own name,
    // letter.b.txt, whichever alias was given. Only b states a family, but the row List expects
    // Pair for a and d as well.
    tables.Write("b.tab", "#Test B\r\n; aliases: Bee, b-alias\r\n; family: Pair\r\n0410 E1\r\n0411 E2\r\n");
    // With a single entry, c forms no pair with a, and the text goes through Unicode. The second
    // letter then counts as lost as well: C1 is read as U+0411, which c lacks, so two characters
    // are reported, the first in column 2 and named U+0411 instead of by its code. The row List
    // expects "1 entry line" where the others have their family.
    tables.Write("c.tab", "0410 E1\r\n");
    // 3F is the question mark's own code, so this entry must count as no mapping. From a, C1 is
    // reported as lost, and with "-c #" it is written as "#", not as the 3F given here.
    tables.Write("d.tab", "0410 E1\r\n0411 3F\r\n");  // pairs with a, lacks its C1
    // The tables stay in a folder of their own; in the data folder they would turn up in the
    // comparison with After.
    MakeFiles(data, c.Before);
    std::vector<std::string> argv = {VKT_CONVERT_PATH};
    // Expanded here, not in the rows, because these two folders exist only for this run.
    for (const auto& arg : c.Args) argv.push_back(Expand(arg, tables, data));

    // Run in the data folder, so that names such as letter.txt need no path and are repeated
    // without one in the messages.
    const auto result = test::RunProcess(argv, data.Path());
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, Expand(c.Err, tables, data));
    // Compared inside EXPECT_TRUE, so a failure says only that the files differ and does not print
    // contents, which are often not valid text.
    EXPECT_TRUE(FilesOf(data) == c.After) << "files differ";
}

// Serves as the folder before the run and, in many rows, after it: there it states that the
// program wrote nothing and left the source alone.
const std::map<std::string, std::string> kSource = {{"letter.txt", kOriginal}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertCommand,
    ::testing::Values(
        CommandCase{"SeparateFile", {"--tables", "{T}", "-f", "a", "-t", "b.tab", "letter.txt", "out.txt"}, kSource, 0,
                    "", kFFReplaced, {{"letter.txt", kOriginal}, {"out.txt", kInB}}},
        // A name that begins with "/" is a name on both systems, never an option. (Wine reads
        // such a name as a Unix path, so the file named is one that exists on neither.)
        CommandCase{"NamesBeginningWithASlash", {"--tables", "{T}", "-f", "a", "-t", "b", "/vkt-no-such-folder/letter.txt", "out.txt"},
                    kSource, 1, "", "vkt-convert: /vkt-no-such-folder/letter.txt: can't open the source (No such file or directory)\n",
                    kSource},
        CommandCase{"ProposedDestination", {"--tables", "{T}", "-f", "a", "-t", "b", "letter.txt"}, kSource, 0, "",
                    kFFReplaced + "vkt-convert: letter.txt: output written to letter.b.txt\n",
                    {{"letter.txt", kOriginal}, {"letter.b.txt", kInB}}},
        CommandCase{"ProposedDestinationQuietly", {"--tables", "{T}", "-q", "-f", "a", "-t", "b", "letter.txt"}, kSource, 0,
                    "", kFFReplaced, {{"letter.txt", kOriginal}, {"letter.b.txt", kInB}}},
        CommandCase{"ProposedDestinationExists", {"--tables", "{T}", "-f", "a", "-t", "b", "letter.txt"},
                    {{"letter.txt", kOriginal}, {"letter.b.txt", "mine"}}, 1, "",
                    "vkt-convert: letter.b.txt: exists already; left as it is (--overwrite replaces it)\n",
                    {{"letter.txt", kOriginal}, {"letter.b.txt", "mine"}}},
        CommandCase{"ProposedDestinationOfTheSameSet", {"--tables", "{T}", "-f", "b", "-t", "bee", "letter.txt"}, kSource, 0,
                    "", "vkt-convert: letter.txt: output written to letter.b.txt\n",
                    {{"letter.txt", kOriginal}, {"letter.b.txt", kOriginal}}},
        CommandCase{"ToUnicode", {"--tables", "{T}", "-f", "a", "-t", "UNICODE", "letter.txt"}, kSource, 0, "",
                    kFFReplaced + "vkt-convert: letter.txt: output written to letter.UNICODE.txt\n",
                    {{"letter.txt", kOriginal}, {"letter.UNICODE.txt", kAsUnicode}}},
        CommandCase{"FromUnicode", {"--tables", "{T}", "-f", "UNICODE", "-t", "b", "u.txt", "o.txt"},
                    {{"u.txt", kAsUnicode}}, 0, "", "", {{"u.txt", kAsUnicode}, {"o.txt", kInB}}},
        CommandCase{"Backup", {"--tables", "{T}", "-f", "a", "-t", "b", "-b", "letter.txt"},
                    {{"letter.txt", kOriginal}, {"letter.txt.bak", "old"}}, 0, "", kFFReplaced,
                    {{"letter.txt", kInB}, {"letter.txt.bak", kOriginal}}},
        CommandCase{"InPlace", {"--tables", "{T}", "-f", "a", "-t", "b", "--in-place", "letter.txt"}, kSource, 0, "", kFFReplaced,
                    {{"letter.txt", kInB}}},
        CommandCase{"DefaultChar", {"--tables", "{T}", "-f", "a", "-t", "b", "-c", "*", "letter.txt", "o"}, kSource, 0,
                    "", kFFReplaced, {{"letter.txt", kOriginal}, {"o", "\xE1\xE2 ok*"}}},
        CommandCase{"SpaceAsDefaultChar", {"--tables", "{T}", "-f", "a", "-t", "b", "-c", " ", "letter.txt", "o"}, kSource, 0,
                    "", kFFReplaced, {{"letter.txt", kOriginal}, {"o", "\xE1\xE2 ok "}}},
        CommandCase{"NewlineAsDefaultChar", {"--tables", "{T}", "-f", "a", "-t", "b", "-c", "\n", "letter.txt", "o"}, kSource,
                    2, "", kDefaultCharUsage, kSource},
        CommandCase{"ControlAsDefaultChar", {"--tables", "{T}", "-f", "a", "-t", "b", "-c", "\x7F", "letter.txt", "o"}, kSource,
                    2, "", kDefaultCharUsage, kSource},
        CommandCase{"NonAsciiDefaultChar", {"--tables", "{T}", "-f", "a", "-t", "b", "-c", "\xC3\xA9", "letter.txt", "o"}, kSource,
                    2, "", kDefaultCharUsage, kSource},
        CommandCase{"KeepUnmapped", {"--tables", "{T}", "-f", "a", "-t", "b", "--keep-unmapped", "letter.txt", "o"},
                    kSource, 0, "", "", {{"letter.txt", kOriginal}, {"o", "\xE1\xE2 ok\xFF"}}},
        CommandCase{"VerboseWritesToStandardError", {"--tables", "{T}", "-v", "-f", "a", "-t", "b", "letter.txt", "o"},
                    kSource, 0, "", kFFReplaced + "vkt-convert: letter.txt: Converting complete.\n",
                    {{"letter.txt", kOriginal}, {"o", kInB}}},
        CommandCase{"ExistingDestinationIsKept", {"--tables", "{T}", "-f", "a", "-t", "b", "letter.txt", "o"},
                    {{"letter.txt", kOriginal}, {"o", "mine"}}, 1, "",
                    "vkt-convert: o: exists already; left as it is (--overwrite replaces it)\n",
                    {{"letter.txt", kOriginal}, {"o", "mine"}}},
        CommandCase{"Overwrite", {"--tables", "{T}", "--overwrite", "-q", "-f", "a", "-t", "b", "letter.txt", "o"},
                    {{"letter.txt", kOriginal}, {"o", "mine"}}, 0, "", kFFReplaced, {{"letter.txt", kOriginal}, {"o", kInB}}},
        CommandCase{"MissingSource", {"--tables", "{T}", "-f", "a", "-t", "b", "none.txt", "o"}, {}, 1, "",
                    "vkt-convert: none.txt: can't open the source (No such file or directory)\n", {}},
        CommandCase{"FolderAsSource", {"--tables", "{T}", "-f", "a", "-t", "b", "dir", "o"}, {{"dir/", ""}}, 1, "",
                    "vkt-convert: dir: is a folder, not a file\n", {{"dir/", ""}}},
        CommandCase{"SameSetCopiesByteForByte", {"--tables", "{T}", "-f", "a", "-t", "A.tab", "letter.txt", "o"},
                    kSource, 0, "", "", {{"letter.txt", kOriginal}, {"o", kOriginal}}},
        CommandCase{"SameUnicodeSetCopiesByteForByte", {"--tables", "{T}", "-f", "UNICODE", "-t", "utf-16", "u", "o"},
                    {{"u", "\xFF\xFEodd"}}, 0, "", "", {{"u", "\xFF\xFEodd"}, {"o", "\xFF\xFEodd"}}},
        CommandCase{"SameUnicodeSetBigEndianBecomesLittleEndian",
                    {"--tables", "{T}", "-f", "UNICODE", "-t", "utf-16", "u", "o"}, {{"u", "\xFE\xFFodd"}}, 0, "",
                    "vkt-convert: u: 1 character could not be converted (first at line 1, column 2, ill-formed byte 64)\n",
                    {{"u", "\xFE\xFFodd"}, {"o", "\xFF\xFE" "do"}}},
        CommandCase{"SameSetKeepsAnExistingDestination", {"--tables", "{T}", "-f", "b", "-t", "bee", "letter.txt", "o"},
                    {{"letter.txt", kOriginal}, {"o", "mine"}}, 1, "",
                    "vkt-convert: o: exists already; left as it is (--overwrite replaces it)\n",
                    {{"letter.txt", kOriginal}, {"o", "mine"}}},
        CommandCase{"SameSetInPlaceChangesNothing", {"--tables", "{T}", "-f", "b", "-t", "B-ALIAS", "-b", "letter.txt"},
                    kSource, 0, "", "", kSource},
        CommandCase{"SameSetMissingSource", {"--tables", "{T}", "-f", "b", "-t", "b", "-i", "none.txt"}, {}, 1, "",
                    "vkt-convert: none.txt: can't open the source (No such file or directory)\n", {}},
        CommandCase{"UnpairedTablesConvertThroughUnicode", {"--tables", "{T}", "-f", "a", "-t", "c", "letter.txt", "o"},
                    kSource, 0, "", "vkt-convert: letter.txt: 2 characters could not be converted (first at line 1, column 2, U+0411)\n",
                    {{"letter.txt", kOriginal}, {"o", "\xE1? ok?"}}},
        CommandCase{"UnpairedTablesTakeTheDefaultChar", {"--tables", "{T}", "-f", "a", "-t", "c", "-c", "*", "letter.txt", "o"},
                    kSource, 0, "", "vkt-convert: letter.txt: 2 characters could not be converted (first at line 1, column 2, U+0411)\n",
                    {{"letter.txt", kOriginal}, {"o", "\xE1* ok*"}}},
        CommandCase{"LackingCharacterBetweenTables", {"--tables", "{T}", "-f", "a", "-t", "d", "letter.txt", "o"},
                    kSource, 0, "", "vkt-convert: letter.txt: 2 characters could not be converted (first at line 1, column 2, U+0411)\n",
                    {{"letter.txt", kOriginal}, {"o", "\xE1? ok?"}}},
        CommandCase{"LackingCharacterTakesTheDefaultChar", {"--tables", "{T}", "-f", "a", "-t", "d", "-c", "#", "letter.txt", "o"},
                    kSource, 0, "", "vkt-convert: letter.txt: 2 characters could not be converted (first at line 1, column 2, U+0411)\n",
                    {{"letter.txt", kOriginal}, {"o", "\xE1# ok#"}}},
        CommandCase{"StrictSeparateFile", {"--tables", "{T}", "--strict", "-f", "a", "-t", "b", "letter.txt", "o"}, kSource, 3,
                    "", kStrictFF, kSource},
        CommandCase{"StrictLeavesAnExistingDestination", {"--tables", "{T}", "--strict", "--overwrite", "-f", "a", "-t", "b", "letter.txt", "o"},
                    {{"letter.txt", kOriginal}, {"o", "mine"}}, 3, "", kStrictFF, {{"letter.txt", kOriginal}, {"o", "mine"}}},
        CommandCase{"StrictInPlace", {"--tables", "{T}", "--strict", "-i", "-f", "a", "-t", "b", "letter.txt"}, kSource, 3,
                    "", kStrictFF, kSource},
        CommandCase{"StrictBackup", {"--tables", "{T}", "--strict", "-b", "-f", "a", "-t", "UTF-8", "letter.txt"},
                    {{"letter.txt", kOriginal}, {"letter.txt.bak", "old"}}, 3, "", kStrictFF,
                    {{"letter.txt", kOriginal}, {"letter.txt.bak", "old"}}},
        CommandCase{"StrictOutputDir", {"--tables", "{T}", "--strict", "-d", "out", "-f", "a", "-t", "UNICODE", "letter.txt"},
                    {{"letter.txt", kOriginal}, {"out/", ""}}, 3, "", kStrictFF, {{"letter.txt", kOriginal}, {"out/", ""}}},
        CommandCase{"StrictIllFormed", {"--tables", "{T}", "--strict", "-f", "UTF-8", "-t", "UNICODE", "u.txt", "o"},
                    {{"u.txt", "a\n\xC3("}}, 3, "",
                    "vkt-convert: u.txt: 1 character could not be converted (first at line 2, column 1, ill-formed byte C3); not converted (--strict)\n",
                    {{"u.txt", "a\n\xC3("}}},
        CommandCase{"StrictBatchEachFileOnItsOwnWorstWins", {"--tables", "{T}", "--strict", "-i", "-f", "a", "-t", "b", "1", "letter.txt", "none"},
                    {{"1", "\xC1\xC0"}, {"letter.txt", kOriginal}}, 3, "",
                    kStrictFF + "vkt-convert: none: can't open the source (No such file or directory)\n",
                    {{"1", "\xE2\xE1"}, {"letter.txt", kOriginal}}},
        CommandCase{"StrictWithNothingReplaced", {"--tables", "{T}", "--strict", "-f", "a", "-t", "b", "1", "o"},
                    {{"1", "\xC1\xC0"}}, 0, "", "", {{"1", "\xC1\xC0"}, {"o", "\xE2\xE1"}}},
        CommandCase{"OutputOption", {"--tables", "{T}", "-f", "a", "-t", "b", "-o", "out.txt", "letter.txt"}, kSource, 0,
                    "", kFFReplaced, {{"letter.txt", kOriginal}, {"out.txt", kInB}}},
        CommandCase{"DashDestinationIsStandardOutput", {"--tables", "{T}", "-q", "-f", "a", "-t", "UTF-8", "letter.txt", "-"},
                    kSource, 0, kAsUtf8, kFFReplaced, kSource},
        CommandCase{"OutputOptionDashIsStandardOutput", {"--tables", "{T}", "-f", "a", "-t", "b", "-o", "-", "letter.txt"},
                    kSource, 0, kInB, kFFReplaced, kSource},
        CommandCase{"FileNamedLikeStandardInputInPlace", {"--tables", "{T}", "-f", "a", "-t", "b", "-i", "(standard input)"},
                    {{"(standard input)", "\xC1\xC0"}}, 0, "", "", {{"(standard input)", "\xE2\xE1"}}},
        CommandCase{"FilesNamedLikeTheStreams", {"--tables", "{T}", "-f", "a", "-t", "b", "(standard input)", "(standard output)"},
                    {{"(standard input)", "\xC1\xC0"}}, 0, "", "",
                    {{"(standard input)", "\xC1\xC0"}, {"(standard output)", "\xE2\xE1"}}},
        CommandCase{"StandardInputInPlace", {"--tables", "{T}", "-f", "a", "-t", "b", "-i", "-"}, {}, 2, "",
                    "vkt-convert: standard input (-) cannot be converted in place: -b and -i take files\n", {}},
        CommandCase{"StandardInputWithBackup", {"--tables", "{T}", "-f", "a", "-t", "b", "-b", "letter.txt", "-"}, kSource, 2, "",
                    "vkt-convert: standard input (-) cannot be converted in place: -b and -i take files\n", kSource},
        CommandCase{"StandardInputToOutputDir", {"--tables", "{T}", "-f", "a", "-t", "b", "-d", "out", "-"}, {}, 2, "",
                    "vkt-convert: -d names each output after its SOURCE, and standard input (-) has no name: use -o FILE\n", {}},
        CommandCase{"OutputOptionInABatch", {"--tables", "{T}", "-f", "a", "-t", "b", "-i", "-o", "x", "letter.txt"}, kSource, 2, "",
                    "vkt-convert: -o names the one DESTINATION: with -b, -i or -d each SOURCE has its own\n", kSource},
        CommandCase{"DestinationGivenTwice", {"--tables", "{T}", "-f", "a", "-t", "b", "-o", "x", "letter.txt", "y"}, kSource, 2, "",
                    "vkt-convert: DESTINATION given twice: as a name and with -o\n", kSource},
        // No SOURCE reads standard input (here empty) and writes standard output.
        CommandCase{"NoSource", {"--tables", "{T}", "-f", "a", "-t", "b"}, {}, 0, "", "", {}},
        CommandCase{"NoArguments", {}, kSource, 2, "", kUsage, kSource},
        CommandCase{"IconvDashCTakesNoValue", {"--tables", "{T}", "-c", "-f", "a", "-t", "b", "letter.txt"}, kSource, 2,
                    "", "vkt-convert: -c takes the default character, and \"-f\" is an option (vkt-convert -c ? ... writes ? "
                    "for what cannot be converted)\n", kSource},
        // --translit's line: the replaced codes are listed.
        CommandCase{"IconvTranslitSuffix", {"--tables", "{T}", "-f", "a//", "-t", "b//translit", "letter.txt", "o"},
                    kSource, 0, "", kFFReplaced.substr(0, kFFReplaced.size() - 1) + ": code FF \xC3\x97" "1\n",
                    {{"letter.txt", kOriginal}, {"o", kInB}}},
        CommandCase{"UnknownIconvSuffix", {"--tables", "{T}", "-f", "a", "-t", "b//SKIP", "letter.txt", "o"}, kSource, 2,
                    "", "vkt-convert: unknown suffix in \"b//SKIP\" (//TRANSLIT and //IGNORE are known)\n", kSource},
        // //IGNORE: what the default character would stand for is left out, and counted.
        CommandCase{"IconvIgnoreSuffix", {"--tables", "{T}", "-f", "a", "-t", "b//ignore", "letter.txt", "o"}, kSource, 0,
                    "", "vkt-convert: letter.txt: 1 character dropped (first at line 1, column 6, code FF): code FF \xC3\x97" "1\n",
                    {{"letter.txt", kOriginal}, {"o", "\xE1\xE2 ok"}}},
        CommandCase{"IconvTranslitAndIgnoreSuffixes", {"--tables", "{T}", "-f", "a", "-t", "b//TRANSLIT//IGNORE", "letter.txt", "o"},
                    kSource, 0, "", "vkt-convert: letter.txt: 1 character dropped (first at line 1, column 6, code FF): code FF \xC3\x97" "1\n",
                    {{"letter.txt", kOriginal}, {"o", "\xE1\xE2 ok"}}},
        CommandCase{"StrictRefusesDropping", {"--tables", "{T}", "--strict", "-f", "a", "-t", "b//IGNORE", "letter.txt", "o"},
                    kSource, 3, "",
                    "vkt-convert: letter.txt: 1 character dropped (first at line 1, column 6, code FF): code FF \xC3\x97" "1; not converted (--strict)\n",
                    kSource},
        CommandCase{"NamesIgnoreLetterCase", {"--tables", "{T}", "-f", "A", "-t", "B.TAB", "letter.txt", "o"}, kSource,
                    0, "", kFFReplaced, {{"letter.txt", kOriginal}, {"o", kInB}}},
        CommandCase{"TableAliases", {"--tables", "{T}", "-f", "a", "-t", "bEE", "letter.txt", "o"}, kSource, 0, "", kFFReplaced,
                    {{"letter.txt", kOriginal}, {"o", kInB}}},
        CommandCase{"BuiltInAliases", {"--tables", "{T}", "-f", "a", "-t", "utf-16le", "letter.txt", "o"}, kSource, 0,
                    "", kFFReplaced, {{"letter.txt", kOriginal}, {"o", kAsUnicode}}},
        CommandCase{"UnknownSet", {"--tables", "{T}", "-f", "a", "-t", "cp999", "letter.txt"}, kSource, 2, "",
                    "vkt-convert: unknown character set \"cp999\" (see --list)\n", kSource},
        CommandCase{"UnknownOption", {"--tables", "{T}", "--fast", "-f", "a", "-t", "b", "letter.txt"}, kSource, 2, "",
                    "vkt-convert: unknown option --fast (vkt-convert --help lists them)\n", kSource},
        CommandCase{"MissingSet", {"--tables", "{T}", "-f", "a", "letter.txt"}, kSource, 2, "",
                    "vkt-convert: both --from and --to are required\n", kSource},
        CommandCase{"MissingArgumentValue", {"--tables", "{T}", "-f", "a", "letter.txt", "-t"}, kSource, 2, "",
                    "vkt-convert: --to: 1 required SET missing\n", kSource},
        CommandCase{"ThreeNamesNeedABatchMode", {"--tables", "{T}", "-f", "a", "-t", "b", "letter.txt", "o", "p"},
                    kSource, 2, "",
                    "vkt-convert: more than SOURCE and DESTINATION: convert several files with -b, -i or -d DIR\n",
                    kSource},
        CommandCase{"TwoModes", {"--tables", "{T}", "-f", "a", "-t", "b", "-i", "-d", "out", "letter.txt"}, kSource, 2,
                    "", "vkt-convert: --backup, --in-place and --output-dir exclude each other\n", kSource},
        CommandCase{"ProposeWithoutOutputDir", {"--tables", "{T}", "-f", "a", "-t", "b", "--propose", "letter.txt"},
                    kSource, 2, "", "vkt-convert: --propose goes with --output-dir\n", kSource},
        CommandCase{"InPlaceBatch", {"--tables", "{T}", "-f", "a", "-t", "b", "-i", "1", "2"},
                    {{"1", kOriginal}, {"2", "\xC1"}}, 0, "", "vkt-convert: 1: 1 character could not be converted (first at line 1, column 6, code FF)\n", {{"1", kInB}, {"2", "\xE2"}}},
        CommandCase{"BackupBatchOfFiveWithOneUnreadable", {"--tables", "{T}", "-f", "a", "-t", "b", "-b", "1", "2", "3", "4", "5"},
                    {{"1", "\xC0"}, {"2", "\xC1"}, {"3/", ""}, {"4", "\xC0\xC0"}, {"5", "\xC1\xC1"}}, 1, "",
                    "vkt-convert: 3: is a folder, not a file\n",
                    {{"1", "\xE1"}, {"1.bak", "\xC0"}, {"2", "\xE2"}, {"2.bak", "\xC1"}, {"3/", ""},
                     {"4", "\xE1\xE1"}, {"4.bak", "\xC0\xC0"}, {"5", "\xE2\xE2"}, {"5.bak", "\xC1\xC1"}}},
        CommandCase{"OutputDirBatch", {"--tables", "{T}", "-f", "a", "-t", "b", "-d", "out", "letter.txt", "in/x.txt"},
                    {{"letter.txt", kOriginal}, {"in/x.txt", "\xC1"}, {"out/", ""}}, 0, "", kFFReplaced,
                    {{"letter.txt", kOriginal}, {"in/", ""}, {"in/x.txt", "\xC1"}, {"out/", ""},
                     {"out/letter.txt", kInB}, {"out/x.txt", "\xE2"}}},
        CommandCase{"OutputDirProposedNames", {"--tables", "{T}", "-f", "a", "-t", "b", "--output-dir", "out/", "--propose", "letter.txt"},
                    {{"letter.txt", kOriginal}, {"out/", ""}}, 0, "", kFFReplaced,
                    {{"letter.txt", kOriginal}, {"out/", ""}, {"out/letter.b.txt", kInB}}},
        CommandCase{"OutputDirFailuresDoNotStopTheOthers", {"--tables", "{T}", "-f", "a", "-t", "b", "-d", "out", "none", "letter.txt"},
                    {{"letter.txt", kOriginal}, {"out/", ""}, {"out/letter.txt", "mine"}}, 1, "",
                    "vkt-convert: none: can't open the source (No such file or directory)\n"
                    "vkt-convert: out/letter.txt: exists already; left as it is (--overwrite replaces it)\n",
                    {{"letter.txt", kOriginal}, {"out/", ""}, {"out/letter.txt", "mine"}}},
        CommandCase{"OutputDirThatHoldsTheSource", {"--tables", "{T}", "-f", "a", "-t", "b", "-d", ".", "letter.txt"},
                    kSource, 1, "",
                    "vkt-convert: ./letter.txt: Output would replace its source; give -d another folder, or use -i or -b.\n",
                    kSource},
        CommandCase{"TwoByteDefaultChar", {"--tables", "{T}", "-f", "a", "-t", "b", "-c", "ab", "letter.txt"}, kSource,
                    2, "", kDefaultCharUsage, kSource},
        CommandCase{"LeadingDashName", {"--tables", "{T}", "-f", "a", "-t", "b", "--", "-letter.txt", "o"},
                    {{"-letter.txt", kOriginal}}, 0, "", "vkt-convert: -letter.txt: 1 character could not be converted (first at line 1, column 6, code FF)\n", {{"-letter.txt", kOriginal}, {"o", kInB}}},
        CommandCase{"List", {"-l", "--tables", "{T}"}, {}, 0,
                    "c\t\t1 entry line\t\n"
                    "d\t\tPair\t\n"
                    "a\t\tPair\tTest A\n"
                    "b\tBee b-alias\tPair\tTest B\n"
                    "UNICODE\tUTF-16LE UTF-16 UTF16\t\tUnicode (UTF-16 little-endian, byte-order mark FF FE)\n"
                    "UTF-16BE\tUTF16BE\t\tUnicode (UTF-16 big-endian, no byte-order mark)\n"
                    "UTF-8\tUTF8\t\tUnicode (UTF-8)\n",
                    "", {}},
        CommandCase{"ToUtf8", {"--tables", "{T}", "-f", "a", "-t", "UTF-8", "letter.txt"}, kSource, 0, "",
                    kFFReplaced + "vkt-convert: letter.txt: output written to letter.UTF-8.txt\n",
                    {{"letter.txt", kOriginal}, {"letter.UTF-8.txt", "\xD0\x90\xD0\x91 ok?"}}},
        CommandCase{"HiddenFileProposedName", {"--tables", "{T}", "-f", "a", "-t", "UTF-8", ".hidden"},
                    {{".hidden", kOriginal}}, 0, "",
                    "vkt-convert: .hidden: 1 character could not be converted (first at line 1, column 6, code FF)\n"
                    "vkt-convert: .hidden: output written to .hidden.UTF-8\n",
                    {{".hidden", kOriginal}, {".hidden.UTF-8", kAsUtf8}}},
        CommandCase{"ToUtf8WithMark", {"--tables", "{T}", "--bom", "-f", "a", "-t", "UTF-8", "letter.txt", "o"}, kSource,
                    0, "", kFFReplaced, {{"letter.txt", kOriginal}, {"o", "\xEF\xBB\xBF\xD0\x90\xD0\x91 ok?"}}},
        CommandCase{"FromUtf8", {"--tables", "{T}", "-f", "UTF-8", "-t", "b", "u.txt", "o"},
                    {{"u.txt", "\xEF\xBB\xBF\xD0\x90\r\nx\xE2\x80\x94\xD0\x91\xE2\x80\x94"}}, 0, "",
                    "vkt-convert: u.txt: 2 characters could not be converted (first at line 2, column 2, U+2014)\n",
                    {{"u.txt", "\xEF\xBB\xBF\xD0\x90\r\nx\xE2\x80\x94\xD0\x91\xE2\x80\x94"}, {"o", "\xE1\r\nx?\xE2?"}}},
        CommandCase{"IllFormedUtf8", {"--tables", "{T}", "-f", "UTF-8", "-t", "UNICODE", "u.txt", "o"},
                    {{"u.txt", "a\n\xC3(\xF0\x9F\x98"}}, 0, "",
                    "vkt-convert: u.txt: 2 characters could not be converted (first at line 2, column 1, ill-formed byte C3)\n",
                    {{"u.txt", "a\n\xC3(\xF0\x9F\x98"}, {"o", std::string("\xFF\xFE" "a\0\n\0\xFD\xFF(\0\xFD\xFF", 12)}}},
        CommandCase{"NoTables", {"--list", "--tables", "{D}"}, {}, 1, "", "vkt-convert: No *.tab files found in {D}\n",
                    {}},
        CommandCase{"NoTablesToConvertWith", {"--tables", "{D}", "-f", "a", "-t", "b", "letter.txt"}, kSource, 1, "",
                    "vkt-convert: No *.tab files found in {D}\n", kSource}),
    [](const auto& info) { return std::string(info.param.Name); });

// A file that fails: one line each, the file first and the system's reason last.
const std::map<std::string, std::string> kOne = {{"1", "\xC1\xC0"}};
// A second list for the same test; its own prefix keeps the test names apart from those of the
// first. Source and destination failures are tried twice, from a to b, which converts, and from b
// to bee, which is one set and only copies, so both ways must give the same message. The missing
// folder "no" must not be created: the files afterwards equal kOne.
INSTANTIATE_TEST_SUITE_P(
    FailedFiles, ConvertCommand,
    ::testing::Values(
        CommandCase{"FolderAsSourceInPlace", {"--tables", "{T}", "-f", "a", "-t", "b", "-i", "dir"}, {{"dir/", ""}}, 1, "",
                    "vkt-convert: dir: is a folder, not a file\n", {{"dir/", ""}}},
        CommandCase{"SameSetFolderAsSource", {"--tables", "{T}", "-f", "b", "-t", "bee", "dir", "o"}, {{"dir/", ""}}, 1, "",
                    "vkt-convert: dir: is a folder, not a file\n", {{"dir/", ""}}},
        CommandCase{"DestinationInAMissingFolder", {"--tables", "{T}", "-f", "a", "-t", "b", "1", "no/o"}, kOne, 1, "",
                    "vkt-convert: no/o: can't create the destination (No such file or directory)\n", kOne},
        CommandCase{"SameSetDestinationInAMissingFolder", {"--tables", "{T}", "-f", "b", "-t", "bee", "1", "no/o"}, kOne,
                    1, "", "vkt-convert: no/o: can't create the destination (No such file or directory)\n", kOne}),
    [](const auto& info) { return std::string(info.param.Name); });

#ifndef _WIN32  // Windows has neither /dev/full nor /proc, and words a folder in the way otherwise
// The devices make errors that are hard to cause with plain files: /proc/self/mem opens but fails
// when read from its start, and /dev/full accepts an open and refuses each write. They tell a
// failed read or write from a failed open, which has its own message. Where the backup's name is
// taken by a folder, the source must keep its old text, because without a saved original it must
// not be replaced.
INSTANTIATE_TEST_SUITE_P(
    FailedFilesOnLinux, ConvertCommand,
    ::testing::Values(
        // No word of another program having the file open: Linux never refuses for that.
        CommandCase{"BackupNameIsAFolder", {"--tables", "{T}", "-f", "a", "-t", "b", "-b", "1"},
                    {{"1", "\xC1\xC0"}, {"1.bak/", ""}}, 1, "",
                    "vkt-convert: 1: can't save the original as 1.bak (Is a directory)\n",
                    {{"1", "\xC1\xC0"}, {"1.bak/", ""}}},
        CommandCase{"FolderAsDestination", {"--tables", "{T}", "-f", "a", "-t", "b", "1", "dir"}, {{"1", "\xC1\xC0"}, {"dir/", ""}},
                    1, "", "vkt-convert: dir: can't create the destination (Is a directory)\n", {{"1", "\xC1\xC0"}, {"dir/", ""}}},
        CommandCase{"ReadError", {"--tables", "{T}", "-f", "a", "-t", "b", "/proc/self/mem", "o"}, {}, 1, "",
                    "vkt-convert: /proc/self/mem: can't read the source (Input/output error)\n", {}},
        CommandCase{"SameSetReadError", {"--tables", "{T}", "-f", "b", "-t", "bee", "/proc/self/mem", "o"}, {}, 1, "",
                    "vkt-convert: /proc/self/mem: can't read the source (Input/output error)\n", {}},
        CommandCase{"WriteError", {"--tables", "{T}", "-f", "a", "-t", "b", "1", "/dev/full"}, kOne, 1, "",
                    "vkt-convert: /dev/full: can't write the converted text (No space left on device)\n", kOne},
        CommandCase{"SameSetWriteError", {"--tables", "{T}", "--overwrite", "-f", "b", "-t", "bee", "1", "/dev/full"}, kOne, 1, "",
                    "vkt-convert: /dev/full: can't write the converted text (No space left on device)\n", kOne}),
    [](const auto& info) { return std::string(info.param.Name); });
#endif

// Standard input and output are pipes: the text goes in through the one and comes out of the other.
struct PipeCase {
    const char* Name;
    // Passed on as they are: {T} and {D} are not filled in here.
    std::vector<std::string> Args;  // after the tables folder
    // The bytes for the pipe, zero bytes included. Empty text is still a pipe, one that ends at
    // once; the row that converts letter.txt uses it because its source is a named file.
    std::string Input;
    int ExitCode;
    // With --strict the converted text is still expected here, together with status 3: what has
    // gone down a pipe cannot be taken back. Only the exit status and the report tell the reader
    // of the pipe to discard it.
    std::string Out;
    std::string Err;
    // Shows that a run between pipes leaves no file behind, and that a refused "out.txt" does not
    // exist afterwards.
    std::map<std::string, std::string> After;  // the data folder held letter.txt before the run
};

// The same service for this type, since GoogleTest picks the overload by the parameter's type.
void PrintTo(const PipeCase& c, std::ostream* out) { *out << c.Name; }

class PipeCommand : public ::testing::TestWithParam<PipeCase> {};

// Follows the same steps as the test for named files, with the input handed over as bytes and the
// output taken from the pipe. The checks are all EXPECT, so one run shows a wrong status, text,
// message and folder together.
TEST_P(PipeCommand, ConvertsFromStandardInputToStandardOutput) {
    const PipeCase& c = GetParam();
    test::TempFolder tables, data;
    // Plain tables without title, family or aliases are enough, because the rows use only the
    // names a and b. Both list the same two characters, so a byte is converted directly and a lost
    // one is reported by its code.
    tables.Write("a.tab", "0410 C0\r\n0411 C1\r\n");
    tables.Write("b.tab", "0410 E1\r\n0411 E2\r\n");
    // letter.txt is there in every run: one row reads it, and for the others it is a bystander
    // that must stay as it is.
    MakeFiles(data, kSource);
    std::vector<std::string> argv = {VKT_CONVERT_PATH, "--tables", tables.Path()};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());

    // No output file is named, so what the program writes to standard output comes back in Out.
    const auto result = test::RunProcess(argv, data.Path(), {.Input = c.Input, .OutputFile = {}});
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, c.Err);
    EXPECT_TRUE(FilesOf(data) == c.After) << "files differ";
}

// The report gives this name where a file's name would stand. The rows above with a real file
// called "(standard input)" make sure that the name alone does not turn a file into the stream.
const std::string kFFFromInput =
    "vkt-convert: (standard input): 1 character could not be converted (first at line 1, column 6, code FF)\n";
// The same text without its first two bytes, the mark. Its rows expect low byte first when no mark
// says otherwise: 10 04 is still U+0410. It must stay below kAsUnicode, because objects at this
// level are initialized in the order in which they are defined.
const std::string kUnicodeNoMark = kAsUnicode.substr(2);

// Some rows hold rules that are easy to lose. Empty input to UNICODE gives empty output, without
// even a mark. FE FF at the start switches to high byte first, so 04 10 is U+0410. The 300000
// bytes exceed the 64 KiB that a Linux pipe holds by default, so the text cannot pass in one
// piece. A strict run into a file leaves no file, unlike one into a pipe.
INSTANTIATE_TEST_SUITE_P(
    Cases, PipeCommand,
    ::testing::Values(
        PipeCase{"ByteToByte", {"-f", "a", "-t", "b", "-"}, kOriginal, 0, kInB, kFFFromInput, kSource},
        PipeCase{"NoSourceReadsStandardInput", {"-f", "a", "-t", "b"}, kOriginal, 0, kInB, kFFFromInput, kSource},
        PipeCase{"ByteToUnicode", {"-f", "a", "-t", "UNICODE", "-", "-"}, kOriginal, 0, kAsUnicode, kFFFromInput, kSource},
        PipeCase{"ByteToUtf8", {"-f", "a", "-t", "UTF-8", "-o", "-", "-"}, kOriginal, 0, kAsUtf8, kFFFromInput, kSource},
        PipeCase{"UnicodeWithMarkToByte", {"-f", "UNICODE", "-t", "b", "-"}, kAsUnicode, 0, kInB, "", kSource},
        PipeCase{"UnicodeWithoutMarkToByte", {"-f", "UNICODE", "-t", "b", "-"}, kUnicodeNoMark, 0, kInB, "", kSource},
        PipeCase{"BigEndianUnicodeToByte", {"-f", "UNICODE", "-t", "b", "-"}, "\xFE\xFF\x04\x10\x04\x11", 0, "\xE1\xE2",
                 "", kSource},
        PipeCase{"UnicodeToUtf8", {"-f", "UNICODE", "-t", "UTF-8", "-"}, kAsUnicode, 0, kAsUtf8, "", kSource},
        PipeCase{"UnicodeWithoutMarkToUtf8", {"-f", "UNICODE", "-t", "UTF-8", "-"}, kUnicodeNoMark, 0, kAsUtf8, "", kSource},
        PipeCase{"Utf8ToByte", {"-f", "UTF-8", "-t", "b", "-"}, "\xEF\xBB\xBF" + kAsUtf8, 0, kInB, "", kSource},
        PipeCase{"Utf8ToUnicode", {"-f", "UTF-8", "-t", "UNICODE", "-"}, kAsUtf8, 0, kAsUnicode, "", kSource},
        PipeCase{"SameSetCopies", {"-f", "a", "-t", "A", "-"}, kOriginal, 0, kOriginal, "", kSource},
        PipeCase{"EmptyInput", {"-f", "a", "-t", "UNICODE", "-"}, "", 0, "", "", kSource},
        PipeCase{"LargerThanTheBlocks", {"-f", "a", "-t", "b", "-"}, std::string(300000, '\xC1'), 0,
                 std::string(300000, '\xE2'), "", kSource},
        PipeCase{"IntoAFile", {"-f", "a", "-t", "b", "-", "out.txt"}, kOriginal, 0, "", kFFFromInput,
                 {{"letter.txt", kOriginal}, {"out.txt", kInB}}},
        PipeCase{"IntoAFileNamedByOption", {"-f", "a", "-t", "b", "-o", "out.txt", "-"}, kOriginal, 0, "", kFFFromInput,
                 {{"letter.txt", kOriginal}, {"out.txt", kInB}}},
        PipeCase{"FromAFile", {"-q", "-f", "a", "-t", "b", "letter.txt", "-"}, "", 0, kInB, kFFReplaced, kSource},
        PipeCase{"VerboseKeepsStandardOutputClean", {"-v", "-f", "a", "-t", "b", "-"}, kOriginal, 0, kInB,
                 kFFFromInput + "vkt-convert: (standard input): Converting complete.\n", kSource},
        PipeCase{"Strict", {"--strict", "-f", "a", "-t", "b", "-"}, kOriginal, 3, kInB,
                 "vkt-convert: (standard input): 1 character could not be converted (first at line 1, column 6, code FF); "
                 "not converted (--strict)\n",
                 kSource},
        PipeCase{"StrictIntoAFile", {"--strict", "-f", "a", "-t", "b", "-", "out.txt"}, kOriginal, 3, "",
                 "vkt-convert: (standard input): 1 character could not be converted (first at line 1, column 6, code FF); "
                 "not converted (--strict)\n",
                 kSource}),
    [](const auto& info) { return std::string(info.param.Name); });

#ifndef _WIN32  // the tests make no console on Windows
// At a terminal, no SOURCE is a usage error: nobody means to type the text in.
TEST(ConvertCommand, NoSourceAtATerminalShowsTheUsage) {
    // One table is enough, as the run must end before anything is converted.
    test::TempFolder tables;
    tables.Write("a.tab", "0410 C0\r\n");
    // Both sets are named and known, so the status 2 can only come from the missing SOURCE. The
    // same form of command with a pipe as input reads the pipe and succeeds; the terminal makes
    // the difference.
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--tables", tables.Path(), "-f", "a", "-t", "a"}, {},
                                         {.Input = std::nullopt, .OutputFile = {}, .TerminalInput = true});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, kUsage);
}
#endif

#ifndef _WIN32  // Windows has no device that is always full
// The message must name the standard output and not the input, which was read without trouble.
// Without an error status a full disk behind ">" would lose the text unnoticed.
TEST(ConvertCommand, FullStandardOutputIsNamedWithTheReason) {
    test::TempFolder tables;
    tables.Write("a.tab", "0410 C0\r\n");
    tables.Write("b.tab", "0410 E1\r\n");
    // One byte goes in and one would come out. With so little text a buffered write may fail only
    // when the buffer is flushed at the end, so that last step has to be checked by the program
    // too.
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--tables", tables.Path(), "-f", "a", "-t", "b", "-"}, {},
                                         {.Input = "\xC0", .OutputFile = "/dev/full"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err,
              "vkt-convert: (standard output): can't write the converted text (No space left on device)\n");
}
#endif

// Windows has neither mode bits nor a change of user: its access rules are the folders' ACLs,
// which std::filesystem::permissions does not set.
#ifndef _WIN32
// Permissions do not bind root: as root, the program runs as the user "nobody".
test::ProcessResult RunUnprivileged(const std::vector<std::string>& argv) {
    // The number Linux systems commonly give to "nobody"; it is used as user and as group, so that
    // no group right of root is left.
    constexpr unsigned kNobody = 65534;
    // Any other user is bound by the mode bits already and runs the program directly. No working
    // folder is passed in either case, so callers have to give full paths.
    return ::geteuid() == 0 ? test::RunProcessAs(kNobody, kNobody, argv) : test::RunProcess(argv);
}

// Goes through three refusals on one set of files: creating an output, reading a source, and
// replacing a source in place. The steps depend on their order, since ok.txt is converted in the
// second and no longer holds its first text afterwards.
TEST(ConvertCommand, UnwritableFolderAndUnreadableFileAreNamedWithTheReason) {
    test::TempFolder tables, data;
    tables.Write("a.tab", "0410 C0\r\n");
    tables.Write("b.tab", "0410 E1\r\n");
    // The files have to be written before the modes are set: afterwards "locked" accepts no new
    // file from an ordinary user.
    MakeFiles(data, {{"ok.txt", "\xC0"}, {"secret.txt", "\xC0"}, {"read-only.txt", "\xC0"}, {"locked/in.txt", "\xC0"}});
    using std::filesystem::perms;
    // The unprivileged user may be another one than the folders' owner, so it needs the right to
    // enter both and to create files in the data folder. Otherwise every run would fail for that
    // reason and not for the one under test.
    for (const auto& folder : {tables.Path(), data.Path()}) std::filesystem::permissions(folder, perms::all);
    for (const auto& file : {"ok.txt", "locked/in.txt"}) {
        std::filesystem::permissions(data.Path(file), perms(0666));  // in place, the source must be writable
    }
    // Can be entered and listed but not written: in.txt inside can be opened, while no file can be
    // created beside it.
    std::filesystem::permissions(data.Path("locked"), perms(0555));
    std::filesystem::permissions(data.Path("secret.txt"), perms::none);
    // Readable by everyone and writable by no one, in a folder that is writable.
    std::filesystem::permissions(data.Path("read-only.txt"), perms(0444));

    // The build may lie in a folder that the unprivileged user cannot enter (a private temporary
    // folder): then the program cannot be started as that user, and there is nothing to test.
    if (RunUnprivileged({VKT_CONVERT_PATH, "--version"}).ExitCode != 0) {
        // Skipped and not failed, because where the build lies says nothing about the program.
        GTEST_SKIP() << "the unprivileged user cannot start " << VKT_CONVERT_PATH;
    }
    // The part that all runs share; each takes a copy and adds its mode and names.
    const std::vector<std::string> common = {VKT_CONVERT_PATH, "-q", "--tables", tables.Path(), "-f", "a", "-t", "b"};
    auto intoLocked = common;
    // The source is readable, so only creating locked/ok.txt can fail, and the message has to name
    // that output and not the source.
    intoLocked.insert(intoLocked.end(), {"-d", data.Path("locked"), data.Path("ok.txt")});
    const auto created = RunUnprivileged(intoLocked);
    EXPECT_EQ(created.ExitCode, 1);
    const std::string output = data.Path("locked/ok.txt");
    EXPECT_EQ(created.Err, "vkt-convert: " + output + ": can't create the destination (Permission denied)\n");

    auto inPlace = common;
    // The unreadable file comes first on purpose: ok.txt is converted only if the batch goes on
    // after a failure, while the status still reports it.
    inPlace.insert(inPlace.end(), {"-i", data.Path("secret.txt"), data.Path("ok.txt")});
    const auto opened = RunUnprivileged(inPlace);
    EXPECT_EQ(opened.ExitCode, 1);
    const std::string secret = data.Path("secret.txt");
    EXPECT_EQ(opened.Err, "vkt-convert: " + secret + ": can't open the source (Permission denied)\n");
    EXPECT_EQ(data.Read("ok.txt"), "\xE1");  // the batch went on

    // In place, a file that can be read but not written, and a file in a folder that cannot be written.
    const std::string readOnly = data.Path("read-only.txt");
    const std::string locked = data.Path("locked/in.txt");
    // The two are refused for different reasons. Putting a finished file in another's place by
    // renaming needs only write access to the folder, so read-only.txt is protected only if its
    // own mode is looked at. in.txt is writable itself, but the new text needs a temporary file
    // beside it, which its folder does not allow.
    const struct {
        std::string name, err;
    } inPlaceCases[] = {
        {readOnly, "vkt-convert: " + readOnly + ": can't be replaced by the converted text (Permission denied)\n"},
        {locked, "vkt-convert: " + locked + ": can't create a temporary file in " + data.Path("locked/") +
                     " (Permission denied)\n"},
    };
    for (const auto& c : inPlaceCases) {
        // Both modes must refuse with the same words. The second works on the file the first has
        // left, so it also relies on that one having changed nothing.
        for (const char* mode : {"-i", "-b"}) {
            auto replaced = common;
            replaced.insert(replaced.end(), {mode, c.name});
            const auto refused = RunUnprivileged(replaced);
            EXPECT_EQ(refused.ExitCode, 1) << mode;
            EXPECT_EQ(refused.Err, c.err) << mode;
            // Path() ends in a separator, so cutting its length off the full path leaves the name
            // that Read takes, such as "locked/in.txt".
            EXPECT_EQ(data.Read(c.name.substr(data.Path().size())), "\xC0") << mode;
        }
    }
}
#endif

// Looks for single passages and does not compare the whole text, so options can be added without a
// change here. The line ends belong to the passages: a usage line with something added at its end
// no longer matches.
TEST(ConvertCommand, HelpNamesEveryFormAndTheExitStatuses) {
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--help"});
    EXPECT_EQ(result.ExitCode, 0);
    for (const char* text : {"vkt-convert -f SET -t SET [options] [SOURCE [DESTINATION]]\n",
                             "vkt-convert -f SET -t SET [options] [-o FILE] SOURCE\n",
                             "with -b, -i or -d every name is a SOURCE, converted in turn\n",
                             "vkt-convert -f SET -t SET (-b | -i | -d DIR) [options] SOURCE...\n",
                             "vkt-convert --list [--tables DIR]\n", "vkt-convert --check [--tables DIR] TABLE...\n", "Exit status:\n",
                             "  2  usage error: nothing was converted\n"}) {
        EXPECT_NE(result.Out.find(text), std::string::npos) << text;
    }
}

TEST(ConvertCommand, Version) {
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--version"});
    EXPECT_EQ(result.ExitCode, 0);
    // Compared whole, version and year included, so this line has to be changed along with them.
    EXPECT_EQ(result.Out, "vkt-convert 1.5.8\nCopyright (C) 2026 the vkt developers\n");
    EXPECT_EQ(result.Err, "");
}

#ifndef _WIN32
// A table of the user's own (in the data folder of a program installed for all users) whose
// entry gives a surrogate is refused when it is loaded, as the source's or the destination's
// set; the line is named and nothing is written.
TEST(ConvertCommand, ATableWithASurrogateIsRefusedWithItsLine) {
    // Three folders keep the parts apart: the program's copy, the user's home with the table, and
    // the working folder, where any output would show.
    test::TempFolder program, home, work;
    // A copy is needed because the marker file is placed next to the program, which must not
    // happen in the build folder that the other tests use.
    std::filesystem::copy_file(test::FsPath(VKT_CONVERT_PATH), test::FsPath(program.Path("vkt-convert")));
    program.Write("installed-for-all-users", "");
    std::filesystem::create_directories(test::FsPath(home.Path("data/vkt")));
    home.Write("data/vkt/halves.tab", "#Halves\r\n0410 C0\r\n; the high half\r\nD800 C1\r\n");
    const std::string table = home.Path("data/vkt/halves.tab");
    const std::string line4 = ": line 4 gives a surrogate (D800-DFFF), half of a pair and no character\n";
    // The bad table is once the source's set and once the destination's, which changes only the
    // message's first words. The first row asks for a backup and the second for a new file, so
    // both ways of writing are tried.
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"-f", "halves", "-t", "UTF-8", "-b", "a.txt"}, "vkt-convert: " + table + ": Source char set file refused" + line4},
        {{"-f", "UTF-8", "-t", "halves", "a.txt", "o.txt"}, "vkt-convert: " + table + ": Destination char set file refused" + line4},
    };
    // Written once for both rows, since the first must leave it unchanged.
    work.Write("a.txt", "\xC0\xC1");
    for (const auto& c : cases) {
        // env sets the variables for this child alone, leaving the test's own environment as it
        // is. With both variables pointing into the scratch home, the tables of whoever runs the
        // tests play no part.
        std::vector<std::string> argv = {"/usr/bin/env", "XDG_DATA_HOME=" + home.Path("data"), "HOME=" + home.Path(),
                                         program.Path("vkt-convert")};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const auto result = test::RunProcess(argv, work.Path());
        EXPECT_EQ(result.ExitCode, 1) << c.Args[1];
        EXPECT_EQ(result.Err, c.Err);
        EXPECT_EQ(work.Read("a.txt"), "\xC0\xC1");
        // Neither the backup of the first row nor the output of the second may exist: the refusal
        // has to come before any file is made.
        EXPECT_FALSE(work.Exists("a.txt.bak") || work.Exists("o.txt"));
    }
}
#endif

// Without --tables the list must come from the tables shipped beside the program. A line holds the
// name, the aliases, the family and the title, separated by tabs. Three lines are searched for in
// the output, so further tables do not disturb the test, but a new alias or a changed title in one
// of these three does.
TEST(ConvertCommand, TablesDefaultToTheProgramFolder) {
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--list"});
    EXPECT_EQ(result.ExitCode, 0);
    for (const char* line : {"cp1251\twindows-1251 cp-1251 1251 ms-cyrl\tCyrillic\tCyrillic (Windows-1251)\n",
                             "cp1125\tibm1125 cp-1125 1125 ruscii ibm848\tCyrillic\tCyrillic (DOS 1125, Ukrainian)\n",
                             "ascii\tus-ascii 646 iso646-us ansi_x3.4-1968 ansi_x3.4-1986 cp367 csascii ibm367 iso-ir-6 iso_646.irv:1991 "
                             "osf00010020 us\tASCII\tASCII (US-ASCII)\n"}) {
        EXPECT_NE(result.Out.find(line), std::string::npos) << line << result.Out;
    }
}

}  // namespace
}  // namespace vkt
