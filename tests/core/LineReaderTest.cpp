/*
 * Checks how a file is split into lines, whatever the size of the reads beneath the reader. Each
 * case of one table runs twice: from a file on disk through Next, and from memory through NextView
 * with reads kept to a few bytes, and both must give the same lines. The last test takes the first
 * line straight from a path.
 */
#include <gtest/gtest.h>

#include "io/LineReader.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/TempFolder.h"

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

// Hands the bytes over a few at a time, so that lines and CR LF pairs straddle the reads.
class DribblingFile final : public FileHandle {
public:
    DribblingFile(std::string& bytes, std::size_t step) : file_(bytes), step_(step) {}
    std::optional<std::uint64_t> Size() override { return file_.Size(); }
    bool Seek(std::uint64_t offset) override { return file_.Seek(offset); }
    std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) override {
        return file_.ReadSome(buffer, std::min(count, step_));
    }
    // The reader only reads, so a write is simply refused.
    std::optional<std::size_t> WriteSome(const void*, std::size_t) override { return std::nullopt; }
    bool Sync() override { return true; }

private:
    test::MemoryFile file_;
    std::size_t step_;
};

std::vector<std::string> ReadLinesInSteps(std::string bytes, std::size_t step) {
    DribblingFile file(bytes, step);
    LineReader reader(file);
    std::vector<std::string> lines;
    while (auto line = reader.NextView()) lines.emplace_back(*line);
    return lines;
}

struct LineCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold no spaces.
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// GoogleTest finds this function by the argument's type and prints the case's name instead of its
// bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, SplitsAsTheProgramFolderRuleSays) { EXPECT_EQ(ReadLines(GetParam().bytes), GetParam().lines); }

TEST_P(LineRules, SplitsAlikeWhateverTheReadsHandOver) {
    // Steps of one byte part every CR from its LF; the larger ones move the cuts to other places.
    for (const std::size_t step : {1u, 2u, 3u, 17u}) {
        EXPECT_EQ(ReadLinesInSteps(GetParam().bytes, step), GetParam().lines) << "in reads of " << step;
    }
}

// A line end closes a line and opens none, so "a\r\nb\r\n" gives two lines, and a last line
// without an end still counts. Lines keep 255 bytes and the rest up to the line end is dropped. In
// CrLfAcrossTheBuffer the CR is byte 16384 and the LF the one after it. The literal with 1A is
// split because the "c" would otherwise be read as a further hex digit.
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
        LineCase{"LineLongerThanTheBuffer", std::string(20000, 'z') + "\rq", {std::string(255, 'z'), "q"}},
        LineCase{"CrLfAcrossTheBuffer", std::string(16383, 'w') + "\r\nv\r", {std::string(255, 'w'), "v"}},
        LineCase{"LongLinesAmongShort", "0410 C0 " + std::string(40, 'n') + "\r\n\r0411 C1\n" + std::string(33, 'm'),
                 {"0410 C0 " + std::string(40, 'n'), "", "0411 C1", std::string(33, 'm')}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that can't be read gives an empty string, the same as an empty first line would.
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
