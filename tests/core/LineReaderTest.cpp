#include <gtest/gtest.h>

#include "io/LineReader.h"
#include "TempFolder.h"

namespace vkt {
namespace {

std::vector<std::string> ReadLines(const std::string& bytes) {
    test::TempFolder folder;
    folder.Write("f.txt", bytes);
    auto files = MakeSystemFileSystem();
    auto handle = files->OpenForReading(folder.Path("f.txt"));
    LineReader reader(*handle);
    std::vector<std::string> lines;
    while (auto line = reader.Next()) lines.push_back(*line);
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, SplitsAsTheProgramFolderRuleSays) { EXPECT_EQ(ReadLines(GetParam().bytes), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRules,
    ::testing::Values(
        LineCase{"Empty", "", {}},
        LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"LoneCr", "a\rb", {"a", "b"}},
        LineCase{"LoneLf", "a\nb\nc\n", {"a", "b", "c"}},
        LineCase{"MixedEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        LineCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
        LineCase{"EmptyLfLines", "\n\nx", {"", "", "x"}},
        LineCase{"CtrlZEndsTheFile", std::string("a\r\nb\x1A" "c\r\nd"), {"a", "b"}},
        LineCase{"EmptyLines", "\r\n\r\nx", {"", "", "x"}},
        LineCase{"NulIsOrdinary", std::string("a\0b", 3), {std::string("a\0b", 3)}},
        LineCase{"LongLineCutAt255", std::string(300, 'x') + "\r\ny", {std::string(255, 'x'), "y"}},
        LineCase{"LineLongerThanTheBuffer", std::string(10000, 'z') + "\rq", {std::string(255, 'z'), "q"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadFirstLine, GivesTheFirstLineOrNothing) {
    test::TempFolder folder;
    folder.Write("a.tab", "# Cyrillic\r\n0410 C0\r\n");
    auto files = MakeSystemFileSystem();
    EXPECT_EQ(ReadFirstLine(*files, folder.Path("a.tab")), "# Cyrillic");
    EXPECT_EQ(ReadFirstLine(*files, folder.Path("missing.tab")), "");
    EXPECT_EQ(ReadFirstLine(*files, folder.Path()), "");  // a folder
}

}  // namespace
}  // namespace vkt
