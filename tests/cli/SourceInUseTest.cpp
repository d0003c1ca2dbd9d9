// The real program on a source that something else holds at that moment: another run that
// converts it, or, on Windows, a program that has it open for writing. The source is left as
// it is, and nothing of the run stays behind in its folder.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#undef DeleteFile
#undef ReplaceFile
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "io/FileSystem.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"
#ifdef _WIN32
#include "io/WideText.h"
#endif

namespace vkt {
namespace {

const std::string kOriginal = "\xC0\xC1 text\n";

std::vector<std::string> NamesIn(const test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test::FsPath(folder.Path()))) {
        names.push_back(test::Utf8Path(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whatever holds the file lets it go when it is destroyed.
using Holder = std::function<std::shared_ptr<void>(const std::string& path)>;

// Another run: the lock that each run takes on the source it converts in place.
std::shared_ptr<void> HeldByAnotherRun(const std::string& path) {
    std::shared_ptr<FileSystem> files = MakeSystemFileSystem();
    std::shared_ptr<FileHandle> source = files->OpenForReading(path);
    if (!source || source->LockForConverting() != LockResult::Locked) return nullptr;
    return source;
}

#ifdef _WIN32
// Another program that writes the file and lets others share it as given.
Holder HeldForWriting(DWORD share) {
    return [share](const std::string& path) -> std::shared_ptr<void> {
        const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return nullptr;
        return std::shared_ptr<void>(handle, [](HANDLE h) { ::CloseHandle(h); });
    };
}
#endif

TEST(SourceInUse, TheSourceIsLeftAsItIsAndNothingStaysBehind) {
    const struct {
        const char* situation;
        Holder hold;
        std::string error;  // after "vkt-convert: NAME: "; empty: any reason
    } cases[] = {
        {"another run converts it", HeldByAnotherRun, "is being converted by another run; left as it is\n"},
#ifdef _WIN32
        {"a program writes it, sharing it for reading", HeldForWriting(FILE_SHARE_READ), ""},
        {"a program writes it, sharing it for reading and writing", HeldForWriting(FILE_SHARE_READ | FILE_SHARE_WRITE),
         ""},
#endif
    };
    test::TempFolder tables, data;
    tables.Write("a.tab", "#A\r\n0410 C0\r\n0411 C1\r\n");
    tables.Write("b.tab", "#B\r\n0410 E1\r\n0411 E2\r\n");
    for (const auto& c : cases) {
        for (const std::string mode : {"-i", "-b"}) {
            SCOPED_TRACE(std::string(c.situation) + " " + mode);
            data.Write("a.txt", kOriginal);
            const std::shared_ptr<void> held = c.hold(data.Path("a.txt"));
            ASSERT_NE(held, nullptr);
            const auto result = test::RunProcess(
                {VKT_CONVERT_PATH, "-q", "--tables", tables.Path(), "-f", "a", "-t", "b", mode, data.Path("a.txt")});
            EXPECT_EQ(result.ExitCode, 1) << result.Err;
            const std::string prefix = "vkt-convert: " + data.Path("a.txt") + ": ";
            EXPECT_TRUE(result.Err.starts_with(prefix)) << result.Err;
            if (!c.error.empty()) {
                EXPECT_EQ(result.Err, prefix + c.error);
            }
            EXPECT_EQ(data.Read("a.txt"), kOriginal);
            EXPECT_EQ(NamesIn(data), std::vector<std::string>{"a.txt"});
        }
    }
}

}  // namespace
}  // namespace vkt
