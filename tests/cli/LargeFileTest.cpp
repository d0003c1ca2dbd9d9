// Sizes are 64-bit: a source of 5 GiB converts like a small one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "Process.h"
#include "TempFolder.h"

namespace vkt {
namespace {

TEST(LargeFile, FiveGibibyteSparseSourceConvertsCompletely) {
    test::TempFolder folder;
    folder.Write("a.tab", "#A\r\n0410 C0\r\n");
    folder.Write("b.tab", "#B\r\n0410 E1\r\n");
    const std::string source = folder.Path("sparse.txt");
    const int fd = ::open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{5} << 30), 0);
    ::close(fd);
    const auto result = test::RunProcess(
        {VKT_CONVERT_PATH, "-q", "-v", "--tables", folder.Path(), "-f", "a", "-t", "b", source, "/dev/null"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "vkt-convert: " + source + ": Converting complete.\n");
}

}  // namespace
}  // namespace vkt
