// Sizes are 64-bit: a source of 5 GiB converts like a small one.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

TEST(LargeFile, FiveGibibyteSparseSourceConvertsCompletely) {
    test::TempFolder folder;
    folder.Write("a.tab", "#A\r\n0410 C0\r\n");
    folder.Write("b.tab", "#B\r\n0410 E1\r\n");
    const std::string source = folder.Path("sparse.txt");
    folder.Write("sparse.txt", "");
    std::filesystem::resize_file(test::FsPath(source), std::uintmax_t{5} << 30);
    // Zero bytes alone are no text: --force spares the warning of the check before converting.
    const auto result = test::RunProcess(
        {VKT_CONVERT_PATH, "-q", "-v", "--force", "--tables", folder.Path(), "-f", "a", "-t", "b", source, kNullDevice});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "vkt-convert: " + source + ": Converting complete.\n");
}

}  // namespace
}  // namespace vkt
