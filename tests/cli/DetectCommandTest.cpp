// vkt-convert --detect and -f auto, through the real program.
#include <gtest/gtest.h>

#include <sstream>

#include "Process.h"
#include "TempFolder.h"

namespace vkt {
namespace {

const std::string kKoi8Greeting = "\xF0\xD2\xC9\xD7\xC5\xD4, \xCB\xC1\xCB \xC4\xC5\xCC\xC1?\r\n";  // Привет, как дела?
const std::string kGreetingAsUnicode =
    std::string("\xFF\xFE\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42\x04,\0 \0\x3A\x04\x30\x04\x3A\x04 \0"
                "\x34\x04\x35\x04\x3B\x04\x30\x04?\0\r\0\n\0", 40);

struct ReportLine {
    std::string Rank, Name;
    double Score = 0;
};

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
        fields >> parsed.Score;
        lines.push_back(parsed);
    }
    return lines;
}

class DetectCommand : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* table : {"cp1251.tab", "koi8-r.tab"}) {
            tables.Write(table, test::ReadWholeFile(std::string(VKT_APPDIR) + "/" + table).value());
        }
        // Two tables that read E9 as two different letters: a text with one E9 is too close to call.
        tables.Write("x.tab", "00E9 E9\r\n");
        tables.Write("y.tab", "00E8 E9\r\n");
    }
    test::ProcessResult Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {VKT_CONVERT_PATH, "--tables", tables.Path()});
        return test::RunProcess(args, data.Path());
    }
    test::TempFolder tables, data;
};

TEST_F(DetectCommand, RanksEverySetWithAScoreTheBestFirst) {
    data.Write("greeting.txt", kKoi8Greeting);
    const auto result = Run({"--detect", "greeting.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    ASSERT_TRUE(result.Out.starts_with("greeting.txt: text\n")) << result.Out;
    const auto lines = SetLines(result.Out);
    ASSERT_EQ(lines.size(), 5u) << result.Out;  // UNICODE, four tables
    EXPECT_EQ(lines[0].Name, "koi8-r");
    EXPECT_EQ(lines[0].Rank, "1");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].Score, lines[i - 1].Score) << lines[i].Name;
        EXPECT_NE(lines[i].Rank, "1") << lines[i].Name;
    }
}

TEST_F(DetectCommand, ReportsEachFileAndGoesOnAfterOneThatCannotBeRead) {
    data.Write("plain.txt", "Plain words.\r\n");
    const auto result = Run({"--detect", "missing.txt", "plain.txt"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "vkt-convert: missing.txt: cannot be read\n");
    ASSERT_TRUE(result.Out.starts_with("plain.txt: ASCII only, any 8-bit set or UTF-8 will do\n")) << result.Out;
    for (const auto& line : SetLines(result.Out)) EXPECT_EQ(line.Rank == "1", line.Name != "UNICODE") << line.Name;
}

TEST_F(DetectCommand, AutoConvertsFromTheBestSetAndSaysWhichOnStandardError) {
    data.Write("greeting.txt", kKoi8Greeting);
    const auto result = Run({"-f", "auto", "-t", "UNICODE", "greeting.txt", "out.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "vkt-convert: greeting.txt: detected koi8-r\n");
    EXPECT_EQ(data.Read("out.txt"), kGreetingAsUnicode);
}

// The sample that detection reads from standard input is read again by the conversion, and the
// text beyond it follows.
TEST_F(DetectCommand, AutoOnStandardInputConvertsTheSampleAndTheRest) {
    std::string text, unicode = "\xFF\xFE";
    for (int i = 0; i < 1000; ++i) text += kKoi8Greeting, unicode += kGreetingAsUnicode.substr(2);
    ASSERT_GT(text.size(), 16384u);
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "--tables", tables.Path(), "-f", "auto", "-t", "UNICODE", "-"},
                                         data.Path(), {.Input = text, .OutputFile = {}});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "vkt-convert: (standard input): detected koi8-r\n");
    EXPECT_TRUE(result.Out == unicode) << result.Out.size() << " bytes";

    const auto ranked = test::RunProcess({VKT_CONVERT_PATH, "--tables", tables.Path(), "--detect", "-"}, data.Path(),
                                         {.Input = kKoi8Greeting, .OutputFile = {}});
    EXPECT_TRUE(ranked.Out.starts_with("(standard input): text\n1\tkoi8-r\t")) << ranked.Out;
}

TEST_F(DetectCommand, StrictAutoRefusesReadingsTooCloseToCall) {
    data.Write("cafe.txt", "Le caf\xE9 est ici.\r\n");
    const auto strict = Run({"-f", "auto", "--strict", "-t", "UNICODE", "cafe.txt", "out.txt"});
    EXPECT_EQ(strict.ExitCode, 4);
    EXPECT_TRUE(strict.Err.starts_with("vkt-convert: cafe.txt: x (")) << strict.Err;
    EXPECT_TRUE(strict.Err.ends_with(") read it differently and are too close to call; name the set with -f\n"))
        << strict.Err;
    EXPECT_FALSE(data.Exists("out.txt"));

    const auto guessing = Run({"-f", "auto", "-t", "UNICODE", "cafe.txt", "out.txt"});
    EXPECT_EQ(guessing.ExitCode, 0);
    EXPECT_EQ(guessing.Err, "vkt-convert: cafe.txt: detected x\n");
    EXPECT_TRUE(data.Exists("out.txt"));
}

TEST_F(DetectCommand, AutoConvertsNothingThatIsNotText) {
    data.Write("noise.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F", 10));
    const auto result = Run({"-f", "auto", "-t", "UNICODE", "noise.bin", "out.txt"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "vkt-convert: noise.bin: does not read as text in any character set; name one with -f\n");
    EXPECT_FALSE(data.Exists("out.txt"));
}

}  // namespace
}  // namespace vkt
