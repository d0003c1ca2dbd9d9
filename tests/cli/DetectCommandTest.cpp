// vkt-convert --detect and -f auto, through the real program.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// KOI8-R bytes, 19 in all: 17 for the text and 2 for CR LF. Every tabled test that converts this
// greeting expects the set to be named koi8-r.
const std::string kKoi8Greeting = "\xF0\xD2\xC9\xD7\xC5\xD4, \xCB\xC1\xCB \xC4\xC5\xCC\xC1?\r\n";  // Привет, как дела?
// The same greeting as little-endian UTF-16 behind its mark: 2 bytes of mark and 19 units of 2
// bytes make the 40 given as length. The length has to be stated, because a string built from the
// bare literal would end at the first zero byte, right after the comma. Change the greeting and
// both constants and this number change together.
const std::string kGreetingAsUnicode =
    std::string("\xFF\xFE\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42\x04,\0 \0\x3A\x04\x30\x04\x3A\x04 \0"
                "\x34\x04\x35\x04\x3B\x04\x30\x04?\0\r\0\n\0", 40);

// One row of the ranking that --detect prints: rank, set name and score, parted by tabs. Rank
// stays text because the tests only ask whether it is exactly "1".
struct ReportLine {
    std::string Rank, Name;
    double Score = 0;
};

// Reads the rows of the first file in a report. The heading is dropped unread, and the rows end at
// the end of the text or at the next line holding ": ", which is taken for another heading. A
// blank line would still become a row, with empty names and score 0.
std::vector<ReportLine> SetLines(const std::string& report) {
    std::vector<ReportLine> lines;
    std::istringstream in(report);
    std::string line;
    std::getline(in, line);  // FILE: WHAT
    while (std::getline(in, line) && line.find(": ") == std::string::npos) {
        std::istringstream fields(line);
        ReportLine parsed;
        std::getline(fields, parsed.Rank, '\t');
        std::getline(fields, parsed.Name, '\t');
        // Takes the number at the start of the third field and ignores what follows it. With no
        // number there, Score is 0.
        fields >> parsed.Score;
        lines.push_back(parsed);
    }
    return lines;
}

// Runs the program against a small catalogue of four tables, so that the expected ranks and names
// don't depend on what else the real catalogue holds. Google Test builds a new fixture for each
// test, so each one starts with these four tables and an empty data folder.
class DetectCommand : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* table : {"cp1251.tab", "koi8-r.tab"}) {
            // The two real tables are copied byte for byte from the application's folder; their
            // file names without ".tab" are the set names that the program prints.
            tables.Write(table, test::ReadWholeFile(std::string(VKT_APPDIR) + "/" + table).value());
        }
        // Two tables that read E9 as two different letters: a text with one E9 is too close to call.
        tables.Write("x.tab", "00E9 E9\r\n");
        // Byte E9 is U+00E9 in x and U+00E8 in y, and neither table lists another byte.
        // StrictAutoRefusesReadingsTooCloseToCall depends on this pair.
        tables.Write("y.tab", "00E8 E9\r\n");
    }
    // Puts the program and the catalogue option before the caller's arguments and runs in the data
    // folder, so tests name their files without a path and the messages show those bare names.
    test::ProcessResult Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {VKT_CONVERT_PATH, "--tables", tables.Path()});
        return test::RunProcess(args, data.Path());
    }
    // Kept apart so that the tests' input and output never lie among the tables.
    test::TempFolder tables, data;
};

TEST_F(DetectCommand, RanksEverySetWithAScoreTheBestFirst) {
    data.Write("greeting.txt", kKoi8Greeting);
    const auto result = Run({"--detect", "greeting.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    ASSERT_TRUE(result.Out.starts_with("greeting.txt: text, line ends CR LF\n")) << result.Out;
    const auto lines = SetLines(result.Out);
    // An assertion and not an expectation, since the lines below index into the rows. A table
    // added in SetUp raises this count.
    ASSERT_EQ(lines.size(), 6u) << result.Out;  // UNICODE, UTF-8, four tables
    EXPECT_EQ(lines[0].Name, "koi8-r");
    EXPECT_EQ(lines[0].Rank, "1");
    // Equal scores are allowed between neighbours, but a second row with rank 1 is not: the
    // greeting must have a single winner.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].Score, lines[i - 1].Score) << lines[i].Name;
        EXPECT_NE(lines[i].Rank, "1") << lines[i].Name;
    }
}

// UTF-16 text's line ends are named in either byte order, with or without a mark.
TEST_F(DetectCommand, NamesTheLineEndsOfUtf16InEitherOrder) {
    // Ten characters, two of them line feeds, in 20 bytes; the length keeps the zero bytes.
    const std::string little("P\0o\0l\0e\0\n\0t\0e\0x\0t\0\n\0", 20);
    std::string big = little;
    // Swapping the two bytes of each unit turns little-endian into big-endian: 50 00 for P becomes
    // 00 50.
    for (std::size_t i = 0; i + 1 < big.size(); i += 2) std::swap(big[i], big[i + 1]);
    for (const auto& [name, bytes] : {std::pair{"le", little}, std::pair{"be", big}, std::pair{"le-mark", "\xFF\xFE" + little},
                                      std::pair{"be-mark", "\xFE\xFF" + big}}) {
        data.Write(name, bytes);
        const auto result = Run({"--detect", name});
        EXPECT_TRUE(result.Out.starts_with(std::string(name) + ": text, line ends LF\n")) << result.Out;
    }
}

TEST_F(DetectCommand, ReportsEachFileAndGoesOnAfterOneThatCannotBeRead) {
    data.Write("plain.txt", "Plain words.\r\n");
    const auto result = Run({"--detect", "missing.txt", "plain.txt"});
    // One unreadable file makes the exit code 1 even though the other was reported. Its message
    // goes to standard error, so the report on standard output begins with plain.txt.
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "vkt-convert: missing.txt: cannot be read\n");
    ASSERT_TRUE(result.Out.starts_with("plain.txt: ASCII only, any 8-bit set or UTF-8 will do, line ends CR LF\n")) << result.Out;
    // Pure ASCII reads the same in UTF-8 and in each of the four tables, so all of those share
    // rank 1. UNICODE alone must not have it, as single bytes of ASCII are not UTF-16 units.
    for (const auto& line : SetLines(result.Out)) EXPECT_EQ(line.Rank == "1", line.Name != "UNICODE") << line.Name;
}

TEST_F(DetectCommand, AutoConvertsFromTheBestSetAndSaysWhichOnStandardError) {
    data.Write("greeting.txt", kKoi8Greeting);
    const auto result = Run({"-f", "auto", "-t", "UNICODE", "greeting.txt", "out.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "vkt-convert: greeting.txt: detected koi8-r\n");
    // The output carries the FF FE mark although the source had none: -t UNICODE writes it.
    EXPECT_EQ(data.Read("out.txt"), kGreetingAsUnicode);
}

// The sample that detection reads from standard input is read again by the conversion, and the
// text beyond it follows.
TEST_F(DetectCommand, AutoOnStandardInputConvertsTheSampleAndTheRest) {
    std::string text, unicode = "\xFF\xFE";
    // The mark belongs only at the very start, so substr(2) takes it off each repeated greeting.
    // The input comes to 1000 * 19 = 19000 bytes and the expected output to 2 + 1000 * 38 = 38002.
    for (int i = 0; i < 1000; ++i) text += kKoi8Greeting, unicode += kGreetingAsUnicode.substr(2);
    // Guards the premise of the test: were the greeting or the count cut down, the input might no
    // longer reach beyond the sample.
    ASSERT_GT(text.size(), 16384u);
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--tables", tables.Path(), "-f", "auto", "-t", "UNICODE", "-"},
                                         data.Path(), {.Input = text, .OutputFile = {}});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "vkt-convert: (standard input): detected koi8-r\n");
    // Compared inside EXPECT_TRUE so that a failure prints the size and not two texts of 38002
    // bytes.
    EXPECT_TRUE(result.Out == unicode) << result.Out.size() << " bytes";

    const auto ranked = test::RunProcess({VKT_CONVERT_PATH, "--tables", tables.Path(), "--detect", "-"}, data.Path(),
                                         {.Input = kKoi8Greeting, .OutputFile = {}});
    // Checks the heading and the first row in one go: the name standing in for a file name, then
    // rank 1 for koi8-r.
    EXPECT_TRUE(ranked.Out.starts_with("(standard input): text, line ends CR LF\n1\tkoi8-r\t")) << ranked.Out;
}

TEST_F(DetectCommand, StrictAutoRefusesReadingsTooCloseToCall) {
    data.Write("cafe.txt", "Le caf\xE9 est ici.\r\n");
    // The only byte above 7F is E9, which x reads as é and y as è. With --strict that tie must end
    // in exit code 4 and no output file.
    const auto strict = Run({"-f", "auto", "--strict", "-t", "UNICODE", "cafe.txt", "out.txt"});
    EXPECT_EQ(strict.ExitCode, 4);
    // Only the two ends of the message are fixed; what stands between the parentheses is left
    // open.
    EXPECT_TRUE(strict.Err.starts_with("vkt-convert: cafe.txt: x (")) << strict.Err;
    EXPECT_TRUE(strict.Err.ends_with(") read it differently and are too close to call; name the set with -f\n"))
        << strict.Err;
    EXPECT_FALSE(data.Exists("out.txt"));

    // The same file without --strict is converted by the first choice, x, with nothing said about
    // the tie. It can reuse out.txt because the strict run was just shown not to have made it.
    const auto guessing = Run({"-f", "auto", "-t", "UNICODE", "cafe.txt", "out.txt"});
    EXPECT_EQ(guessing.ExitCode, 0);
    EXPECT_EQ(guessing.Err, "vkt-convert: cafe.txt: detected x\n");
    EXPECT_TRUE(data.Exists("out.txt"));
}

TEST_F(DetectCommand, AutoConvertsNothingThatIsNotText) {
    // The lengths are spelled out because most of these contain zero bytes: without its 33,
    // picture.png would stop after the first 8 bytes. "\x7F" and "ELF" are separate literals
    // because E is a hex digit and would be drawn into the escape.
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"noise.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F", 10)},
        {"picture.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1F\xF3\xFF\x61", 33)},
        {"notes.gz", std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03\xCB\x48\xCD\xC9\xC9\x57\x28\xCF\x2F\xCA\x49\xE1\x02\0", 24)},
        {"program", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3E\0\x01\0\0\0\x40\x10\0\0\0\0\0\0", 32)},
    };
    for (const auto& file : files) {
        data.Write(file.name, file.bytes);
        const auto result = Run({"-f", "auto", "-t", "UTF-8", file.name, "out.txt"});
        EXPECT_EQ(result.ExitCode, 1) << file.name;
        EXPECT_EQ(result.Err, "vkt-convert: " + std::string(file.name) + ": not text; not converted\n");
        // All four runs name the same output, so a file left by one would fail the checks of those
        // after it too.
        EXPECT_FALSE(data.Exists("out.txt"));
    }
}

// Every built-in form and a DOS page through the real catalogue: -f auto -t UTF-8 gives the text.
std::string Utf16(std::u16string_view text, bool highByteFirst, bool mark) {
    std::string bytes;
    // The mark is put in as an ordinary unit before the split, so it follows the chosen byte order
    // by itself: FF FE for little-endian, FE FF for big-endian.
    const std::u16string all = (mark ? std::u16string(u"\uFEFF") : std::u16string()) + std::u16string(text);
    for (const char16_t unit : all) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        // ü, U+00FC, gives 00 FC or FC 00. The braces make a string of exactly two characters, so
        // a zero byte is kept.
        bytes += highByteFirst ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// These narrow literals serve as UTF-8 bytes, both as input and as expected output, so the
// compiler must read this source and encode its strings as UTF-8.
const std::string kRussian = "Съешь же ещё этих мягких французских булок, да выпей чаю. Мама мыла раму.\n";
const std::string kGerman = "Über die Brücke gehen täglich viele Menschen. Schöne Grüße aus München!\n";
const std::string kPolish = "Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig.\n";
const std::string kGreek = "Η γρήγορη καφέ αλεπού πηδά πάνω από το τεμπέλικο σκυλί.\n";
// Must stay the same text as kGerman, which is the expected output of the cases built from it.
const std::u16string kGermanUtf16 = u"Über die Brücke gehen täglich viele Menschen. Schöne Grüße aus München!\n";
// Thai is written without blanks between words: no high byte of its UTF-16 is zero.
const std::string kThai = "ภาษาไทยเขียนติดกันโดยไม่เว้นวรรคระหว่างคำ";
// Must match kThai letter for letter. A blank or a line feed added at the end would bring in a
// zero high byte and spoil the case.
const std::u16string kThaiUtf16 = u"ภาษาไทยเขียนติดกันโดยไม่เว้นวรรคระหว่างคำ";
// kGerman in DOS 437: Ü 9A, ü 81, ä 84, ö 94, ß E1.
const std::string kGermanCp437 = "\x9A" "ber die Br\x81" "cke gehen t\x84glich viele Menschen. Sch\x94ne Gr\x81\xE1" "e aus M\x81nchen!\n";
// U+FEFF in UTF-8.
const std::string kMark = "\xEF\xBB\xBF";

struct FormCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* Name;
    std::string Source;
    std::string Output;  // what -t UTF-8 writes
    // The test adds the first prefix and the last line end. A case that expects two messages
    // therefore carries the line end and the second prefix within this text.
    std::string Said;    // on standard error after "vkt-convert: file.txt: "
};

// Google Test finds this by argument lookup and shows the case by name; without it, it would dump
// the bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.Name; }

// Needs none of DetectCommand's tables: these cases run against the catalogue in VKT_APPDIR, so a
// table added there can change the sets named in Said.
class AutoDetectsEveryForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(AutoDetectsEveryForm, ConvertsToTheText) {
    const auto& c = GetParam();
    test::TempFolder data;
    data.Write("file.txt", c.Source);
    const auto result = test::RunProcess(
        {VKT_CONVERT_PATH, "--tables", VKT_APPDIR, "-f", "auto", "-t", "UTF-8", "file.txt", "out.txt"}, data.Path());
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "vkt-convert: file.txt: " + c.Said + "\n");
    EXPECT_EQ(data.Read("out.txt"), c.Output);
}

// UTF-8 detected for a UTF-8 destination is the same set: the file is copied as it is, mark and all.
INSTANTIATE_TEST_SUITE_P(
    RealCatalogue, AutoDetectsEveryForm,
    ::testing::Values(
        FormCase{"Utf8Russian", kRussian, kRussian, "already UTF-8; copied unchanged"},
        FormCase{"Utf8RussianWithMark", kMark + kRussian, kMark + kRussian, "already UTF-8; copied unchanged"},
        FormCase{"Utf8German", kGerman, kGerman, "already UTF-8; copied unchanged"},
        FormCase{"Utf8GermanWithMark", kMark + kGerman, kMark + kGerman, "already UTF-8; copied unchanged"},
        FormCase{"Utf8Polish", kPolish, kPolish, "already UTF-8; copied unchanged"},
        FormCase{"Utf8PolishWithMark", kMark + kPolish, kMark + kPolish, "already UTF-8; copied unchanged"},
        FormCase{"Utf8Greek", kGreek, kGreek, "already UTF-8; copied unchanged"},
        FormCase{"Utf8GreekWithMark", kMark + kGreek, kMark + kGreek, "already UTF-8; copied unchanged"},
        FormCase{"Utf16LittleEndianWithMark", Utf16(kGermanUtf16, false, true), kGerman, "detected UNICODE"},
        FormCase{"Utf16BigEndianWithMark", Utf16(kGermanUtf16, true, true), kGerman, "detected UNICODE"},
        FormCase{"Utf16LittleEndianWithoutMark", Utf16(kGermanUtf16, false, false), kGerman, "detected UNICODE"},
        FormCase{"Utf16BigEndianWithoutMark", Utf16(kGermanUtf16, true, false), kGerman,
                 "detected UNICODE\nvkt-convert: file.txt: no byte-order mark; read as big-endian UTF-16 by its zero bytes"},
        FormCase{"Utf16ThaiWithoutMarkOrBlank", Utf16(kThaiUtf16, false, false), kThai, "detected UNICODE"},
        FormCase{"GermanDos437", kGermanCp437, kGerman, "detected cp850 (cp437, cp775, cp852, cp857 and cp865 read it the same)"},
        FormCase{"Ascii", "Plain words.\r\n", "Plain words.\r\n", "ASCII only, copied unchanged"},
        // Ill-formed bytes are written as -f UTF-8 writes them, and counted.
        FormCase{"Utf8WithAStrayLatin1Byte", kGerman + "Une ajout\xE9" "e ici.\n", kGerman + "Une ajout\uFFFD" "e ici.\n",
                 "UTF-8 with 1 ill-formed byte (line 2, column 10)\nvkt-convert: file.txt: 1 character could not be "
                 "converted (first at line 2, column 10, ill-formed byte E9)"},
        FormCase{"Empty", "", "", "empty, copied unchanged"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Among the sets that read a German text alike, the one a user expects for German is named.
TEST(AutoNamesTheExpectedSet, GermanTextIsWindows1252) {
    test::TempFolder data;
    // kGerman in Windows-1252 (and ISO 8859-1, -15, -13, -2 ...): Ü DC, ü FC, ä E4, ö F6, ß DF.
    data.Write("file.txt", "\xDC" "ber die Br\xFC" "cke gehen t\xE4glich viele Menschen. Sch\xF6ne Gr\xFC\xDF" "e aus M\xFCnchen!\n");
    const auto result = test::RunProcess(
        {VKT_CONVERT_PATH, "--tables", VKT_APPDIR, "-f", "auto", "-t", "UTF-8", "file.txt", "out.txt"}, data.Path());
    EXPECT_EQ(result.ExitCode, 0);
    // The beginning fixes the choice and the first two alternatives; the rest of the list may vary
    // with the catalogue.
    EXPECT_TRUE(result.Err.starts_with("vkt-convert: file.txt: detected cp1252 (iso-8859-1, iso-8859-15")) << result.Err;
    EXPECT_TRUE(result.Err.ends_with(" read it the same)\n")) << result.Err;
    EXPECT_EQ(data.Read("out.txt"), kGerman);
}

// -f auto with the set the file is in already, or with --strict, through the real catalogue.
TEST(AutoWithTheDestinationsSet, CopiesTextAlreadyInItAndStrictRefusesIllFormedBytes) {
    // The literal is broken after \xDC and \xFC because the b and c that follow are hex digits.
    // \xE4 needs no break before g.
    const std::string german1252 = "\xDC" "ber die Br\xFC" "cke gehen t\xE4glich.\n";
    const std::string strayByte = kGerman + "Une ajout\xE9" "e ici.\n";
    const struct {
        std::string source;
        std::vector<std::string> options;
        int exitCode;
        // Unlike FormCase::Said, this includes the final line end. With --eol crlf it is only
        // "already UTF-8", since the line ends are changed and the file is not a plain copy.
        std::string said;  // after "vkt-convert: file.txt: "
        // Empty where no out.txt may exist, which is not the same as an empty file.
        std::optional<std::string> output;
    } rows[] = {
        {german1252, {"-t", "cp1252"}, 0, "already cp1252; copied unchanged\n", german1252},
        // Not the best of those that read it alike, but one of them: the file is in it already.
        {german1252, {"-t", "iso-8859-1"}, 0, "already iso-8859-1; copied unchanged\n", german1252},
        {kGreek, {"-t", "UTF-8", "--eol", "crlf"}, 0, "already UTF-8\n", kGreek.substr(0, kGreek.size() - 1) + "\r\n"},
        {strayByte, {"-t", "UTF-8", "--strict"}, 3,
         "UTF-8 with 1 ill-formed byte (line 2, column 10)\nvkt-convert: file.txt: 1 character could not be converted "
         "(first at line 2, column 10, ill-formed byte E9); not converted (--strict)\n",
         std::nullopt},
        {strayByte, {"-t", "cp1252", "--strict"}, 3,
         "UTF-8 with 1 ill-formed byte (line 2, column 10)\nvkt-convert: file.txt: 1 character could not be converted "
         "(first at line 2, column 10, ill-formed byte E9); not converted (--strict)\n",
         std::nullopt},
    };
    for (const auto& row : rows) {
        // A new folder for each row, so an out.txt from an earlier row cannot be mistaken for this
        // one's.
        test::TempFolder data;
        data.Write("file.txt", row.source);
        std::vector<std::string> argv = {VKT_CONVERT_PATH, "--tables", VKT_APPDIR, "-f", "auto"};
        // The row's options go between the fixed ones and the two file names, which come last.
        argv.insert(argv.end(), row.options.begin(), row.options.end());
        argv.insert(argv.end(), {"file.txt", "out.txt"});
        const auto result = test::RunProcess(argv, data.Path());
        EXPECT_EQ(result.ExitCode, row.exitCode) << row.said;
        EXPECT_EQ(result.Err, "vkt-convert: file.txt: " + row.said);
        EXPECT_EQ(data.Read("out.txt"), row.output) << row.said;
    }
}

}  // namespace
}  // namespace vkt
