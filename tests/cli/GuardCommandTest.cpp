// The check before converting: a source that reads as text in another set than the one
// named, through the real program and the shipped tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/MisreadText.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

const std::string kUtf8 = "Съешь же ещё этих мягких французских булок, да выпей чаю. Мама мыла раму.\n";
const std::string kCp866 =
    "\x91\xEA\xA5\xE8\xEC \xA6\xA5 \xA5\xE9\xF1 \xED\xE2\xA8\xE5 \xAC\xEF\xA3\xAA\xA8\xE5 \xE4\xE0\xA0\xAD\xE6\xE3\xA7\xE1"
    "\xAA\xA8\xE5 \xA1\xE3\xAB\xAE\xAA, \xA4\xA0 \xA2\xEB\xAF\xA5\xA9 \xE7\xA0\xEE. \x8C\xA0\xAC\xA0 \xAC\xEB\xAB\xA0 \xE0\xA0\xAC\xE3.\n";
const std::string kCp1251 =
    "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 \xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1"
    "\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, \xE4\xE0 \xE2\xFB\xEF\xE5\xE9 \xF7\xE0\xFE. \xCC\xE0\xEC\xE0 \xEC\xFB\xEB\xE0 \xF0\xE0\xEC\xF3.\n";

std::string Utf16BigEndianWithMark(const std::u16string& text) {
    std::string bytes = "\xFE\xFF";
    for (const char16_t unit : text) bytes += std::string{static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    return bytes;
}
const std::string kUtf16BigEndian =
    Utf16BigEndianWithMark(u"Съешь же ещё этих мягких французских булок, да выпей чаю. Мама мыла раму.\n");

std::string Refused(const std::string& readsAs, const std::string& named) {
    return "vkt-convert: letter.txt: reads as " + readsAs + " text, not as " + named +
           "; not converted (--force converts it anyway)\n";
}
std::string Warned(const std::string& readsAs, const std::string& named) {
    return "vkt-convert: letter.txt: reads as " + readsAs + " text, not as " + named + "; converting it anyway\n";
}

const std::string kConverted = "<converted>";

struct GuardCase {
    const char* Name;
    std::vector<std::string> Args;  // after --tables APPDIR
    std::string Source;             // letter.txt
    int ExitCode;
    std::string Err;
    std::map<std::string, std::string> After;  // every file of the folder afterwards
    std::string Out;
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.Name; }

std::map<std::string, std::string> FilesOf(const test::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().generic_string();
        files[name] = folder.Read(name).value_or("<unreadable>");
    }
    return files;
}

class GuardCommand : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardCommand, ChecksTheSourceBeforeConverting) {
    const auto& c = GetParam();
    test::TempFolder data;
    data.Write("letter.txt", c.Source);
    std::vector<std::string> argv = {VKT_CONVERT_PATH, "--tables", VKT_APPDIR, "-q"};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    const auto result = test::RunProcess(argv, data.Path());
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.Err, c.Err);
    // kConverted: some text converted from the wrong reading, which differs from the source.
    const auto converted = [&](const std::string& bytes) { return !bytes.empty() && bytes != c.Source; };
    if (c.Out == kConverted) EXPECT_TRUE(converted(result.Out)) << result.Out;
    else EXPECT_EQ(result.Out, c.Out);
    auto after = FilesOf(data);
    for (const auto& [name, bytes] : c.After) {
        if (bytes == kConverted && after.contains(name)) {
            EXPECT_TRUE(converted(after[name])) << name;
            after[name] = kConverted;
        }
    }
    EXPECT_EQ(after, c.After);
}

INSTANTIATE_TEST_SUITE_P(
    RealCatalogue, GuardCommand,
    ::testing::Values(
        GuardCase{"Utf8NamedCp1251WithBackup", {"-f", "cp1251", "-t", "UTF-8", "-b", "letter.txt"}, kUtf8, 5,
                  Refused("UTF-8", "cp1251"), {{"letter.txt", kUtf8}}, ""},
        GuardCase{"Utf8NamedCp1251InPlace", {"-f", "cp1251", "-t", "UTF-8", "-i", "letter.txt"}, kUtf8, 5,
                  Refused("UTF-8", "cp1251"), {{"letter.txt", kUtf8}}, ""},
        GuardCase{"Utf8NamedCp1251TwoNamesOfOneFile", {"-f", "cp1251", "-t", "UTF-8", "letter.txt", "./letter.txt"},
                  kUtf8, 5, Refused("UTF-8", "cp1251"), {{"letter.txt", kUtf8}}, ""},
        GuardCase{"Utf8NamedCp1251SeparateFile", {"-f", "cp1251", "-t", "cp866", "letter.txt", "out.txt"}, kUtf8, 0,
                  Warned("UTF-8", "cp1251") +
                      "vkt-convert: letter.txt: 41 characters could not be converted (first at line 1, column 4, U+0409)\n",
                  {{"letter.txt", kUtf8}, {"out.txt", kConverted}}, ""},
        GuardCase{"Utf8NamedCp1251StandardOutput", {"-f", "cp1251", "-t", "UTF-8", "-o", "-", "letter.txt"}, kUtf8, 0,
                  Warned("UTF-8", "cp1251"), {{"letter.txt", kUtf8}}, kConverted},
        GuardCase{"Utf8NamedCp1251StrictSeparateFile",
                  {"-f", "cp1251", "-t", "UTF-8", "--strict", "letter.txt", "out.txt"}, kUtf8, 5,
                  Refused("UTF-8", "cp1251"), {{"letter.txt", kUtf8}}, ""},
        GuardCase{"Cp1251NamedCp866", {"-f", "cp866", "-t", "UTF-8", "-i", "letter.txt"}, kCp1251, 5,
                  Refused("cp1251", "cp866"), {{"letter.txt", kCp1251}}, ""},
        GuardCase{"Utf16BigEndianNamedUtf8", {"-f", "UTF-8", "-t", "cp1251", "-i", "letter.txt"}, kUtf16BigEndian, 5,
                  Refused("UNICODE", "UTF-8"), {{"letter.txt", kUtf16BigEndian}}, ""},
        GuardCase{"Utf8NamedCp1251Forced", {"-f", "cp1251", "-t", "UTF-8", "--force", "-i", "letter.txt"}, kUtf8, 0,
                  "", {{"letter.txt", kConverted}}, ""},
        GuardCase{"CorrectWithBackup", {"-f", "cp866", "-t", "UTF-8", "-b", "letter.txt"}, kCp866, 0, "",
                  {{"letter.txt", kUtf8}, {"letter.txt.bak", kCp866}}, ""},
        GuardCase{"CorrectInPlace", {"-f", "cp1251", "-t", "UTF-8", "-i", "letter.txt"}, kCp1251, 0, "",
                  {{"letter.txt", kUtf8}}, ""},
        GuardCase{"CorrectSeparateFile", {"-f", "UNICODE", "-t", "cp866", "letter.txt", "out.txt"}, kUtf16BigEndian, 0,
                  "", {{"letter.txt", kUtf16BigEndian}, {"out.txt", kCp866}}, ""},
        GuardCase{"CorrectStandardOutput", {"-f", "UTF-8", "-t", "cp1251", "letter.txt", "-"}, kUtf8, 0, "",
                  {{"letter.txt", kUtf8}}, kCp1251},
        GuardCase{"CorrectStrictSeparateFile", {"-f", "cp866", "-t", "cp1251", "--strict", "letter.txt", "out.txt"},
                  kCp866, 0, "", {{"letter.txt", kCp866}, {"out.txt", kCp1251}}, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// A second run by mistake: the first converts and keeps the original; the second sees UTF-8
// where cp866 is named, changes nothing and leaves the original in the backup.
TEST(GuardCommandRunTwice, SecondBackupRunIsRefusedAndTheOriginalStays) {
    test::TempFolder data;
    data.Write("letter.txt", kCp866);
    const std::vector<std::string> argv = {VKT_CONVERT_PATH, "--tables", VKT_APPDIR, "-q",
                                           "-f", "cp866", "-t", "UTF-8", "-b", "letter.txt"};
    const auto first = test::RunProcess(argv, data.Path());
    EXPECT_EQ(first.ExitCode, 0);
    EXPECT_EQ(first.Err, "");
    const auto second = test::RunProcess(argv, data.Path());
    EXPECT_EQ(second.ExitCode, 5);
    EXPECT_EQ(second.Err, Refused("UTF-8", "cp866"));
    EXPECT_EQ(data.Read("letter.txt"), kUtf8);
    EXPECT_EQ(data.Read("letter.txt.bak"), kCp866);
}

std::string FileOf(const std::string& name, const std::string& readsAs, const std::string& named, bool refused,
                   const std::string& already = "") {
    return "vkt-convert: " + name + ": reads as " + readsAs + " text" + already + ", not as " + named +
           (refused ? "; not converted (--force converts it anyway)\n" : "; converting it anyway\n");
}

std::string NotText(const std::string& name, bool refused) {
    return "vkt-convert: " + name + ": not text in any set" +
           (refused ? "; not converted (--force converts it anyway)\n" : "; converting it anyway\n");
}

// The headers of files that are not text, with some bytes after them.
std::string Binary(const std::string& header) {
    std::string bytes = header;
    for (int i = 0; i < 600; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
    return bytes;
}

struct TripCase {
    const char* What;
    std::string Source;  // doc.txt
    std::vector<std::string> Args;
    int ExitCode;
    std::string Err;
    bool Unchanged;  // doc.txt keeps its bytes
};

// Files that are not text, whatever set is named; a file converted already; UTF-16BE named for
// a file that is not; each refused in place and warned about into another file.
TEST(GuardCommandTrips, RefusesInPlaceAndWarnsElsewhere) {
    const std::string czech = "Ať se bojím, že mě nikdo neslyší, přesto píšu dál. Šťastný člověk žije v míru.\n";
    const std::string russian = "Вчера вечером мы долго гуляли по старому парку у реки. Листья уже пожелтели.\n";
    const std::string greek = "Χθες η Άννα από την Άρτα περπάτησε στο Άλσος του Άγιου Νικολάου. Άνοιξη πια, Έλενα!\n";
    const auto in = [](const std::string& text, const std::string& set) { return test::WriteIn(text, set, VKT_APPDIR); };
    const std::string png = Binary(std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16));
    const std::vector<TripCase> cases = {
        {"PNG, same set, line ends", png, {"-f", "ascii", "-t", "ascii", "--eol=lf", "-i", "doc.txt"}, 5, NotText("doc.txt", true), true},
        {"PNG named cp1251", png, {"-f", "cp1251", "-t", "UTF-8", "-i", "doc.txt"}, 5, NotText("doc.txt", true), true},
        {"JPEG", Binary(std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11)), {"-f", "UTF-8", "-t", "cp1252", "-b", "doc.txt"}, 5,
         NotText("doc.txt", true), true},
        {"gzip", Binary(std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10)), {"-f", "cp1251", "-t", "UTF-8", "-i", "doc.txt"}, 5,
         NotText("doc.txt", true), true},
        {"ELF", Binary(std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3E\0", 20)),
         {"-f", "koi8-r", "-t", "UTF-8", "-i", "doc.txt"}, 5, NotText("doc.txt", true), true},
        {"PDF", Binary("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Length 600 /Filter /FlateDecode >>\nstream\n"),
         {"-f", "cp1252", "-t", "UTF-8", "-i", "doc.txt"}, 5, NotText("doc.txt", true), true},
        {"SQLite", Binary(std::string("SQLite format 3\0\x10\0\x01\x01\0\x40\x20\x20", 24)),
         {"-f", "UTF-8", "-t", "cp1251", "-i", "doc.txt"}, 5, NotText("doc.txt", true), true},
        {"PNG into another file", png, {"-f", "cp866", "-t", "UTF-8", "doc.txt", "out.txt"}, 0, NotText("doc.txt", false), true},
        {"Czech converted to cp1250 already", in(czech, "cp1250"), {"-f", "iso-8859-2", "-t", "cp1250", "-i", "doc.txt"}, 5,
         FileOf("doc.txt", "cp1250", "iso-8859-2", true, " already"), true},
        {"Czech converted to ISO 8859-2 already", in(czech, "iso-8859-2"), {"-f", "cp1250", "-t", "iso-8859-2", "-i", "doc.txt"},
         5, FileOf("doc.txt", "iso-8859-2", "cp1250", true, " already"), true},
        {"Russian converted to cp1251 already", in(russian, "cp1251"), {"-f", "koi8-r", "-t", "cp1251", "-i", "doc.txt"}, 5,
         FileOf("doc.txt", "cp1251", "koi8-r", true, " already"), true},
        {"Greek converted to ISO 8859-7 already", in(greek, "iso-8859-7"), {"-f", "cp1253", "-t", "iso-8859-7", "-i", "doc.txt"},
         5, FileOf("doc.txt", "iso-8859-7", "cp1253", true, " already"), true},
        {"converted already, into another file", in(czech, "cp1250"), {"-f", "iso-8859-2", "-t", "cp1250", "doc.txt", "out.txt"},
         0, FileOf("doc.txt", "cp1250", "iso-8859-2", false, " already"), true},
        {"UTF-16BE named for FF FE", in(russian, "UNICODE"), {"-f", "UTF-16BE", "-t", "UTF-8", "-i", "doc.txt"}, 5,
         FileOf("doc.txt", "UNICODE", "UTF-16BE", true), true},
        {"UTF-16BE named for UTF-8", russian, {"-f", "UTF-16BE", "-t", "cp1251", "-i", "doc.txt"}, 5,
         FileOf("doc.txt", "UTF-8", "UTF-16BE", true), true},
        {"Czech correctly named", in(czech, "iso-8859-2"), {"-f", "iso-8859-2", "-t", "cp1250", "-i", "doc.txt"}, 0, "", false},
        {"Russian correctly named", in(russian, "koi8-r"), {"-f", "koi8-r", "-t", "cp1251", "-i", "doc.txt"}, 0, "", false},
        {"Greek correctly named", in(greek, "cp1253"), {"-f", "cp1253", "-t", "iso-8859-7", "-i", "doc.txt"}, 0, "", false},
    };
    for (const auto& c : cases) {
        test::TempFolder data;
        data.Write("doc.txt", c.Source);
        std::vector<std::string> argv = {VKT_CONVERT_PATH, "--tables", VKT_APPDIR, "-q"};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const auto result = test::RunProcess(argv, data.Path());
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.What;
        // The first line: a conversion after a warning may say more.
        EXPECT_EQ(result.Err.substr(0, result.Err.find('\n') + 1), c.Err) << c.What;
        EXPECT_EQ(data.Read("doc.txt") == c.Source, c.Unchanged) << c.What;
    }
}

// A batch judges each file on its own.
TEST(GuardCommandBatch, JudgesEachFile) {
    test::TempFolder data;
    data.Write("old.txt", kCp1251);
    data.Write("letter.txt", kUtf8);
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--tables", VKT_APPDIR, "-q", "-f", "cp1251", "-t",
                                          "UTF-8", "-i", "old.txt", "letter.txt"},
                                         data.Path());
    EXPECT_EQ(result.ExitCode, 5);
    EXPECT_EQ(result.Err, Refused("UTF-8", "cp1251"));
    EXPECT_EQ(data.Read("old.txt"), kUtf8);
    EXPECT_EQ(data.Read("letter.txt"), kUtf8);
}

}  // namespace
}  // namespace vkt
