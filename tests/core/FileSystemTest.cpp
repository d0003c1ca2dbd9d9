#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "FileSystem.h"
#include "SmallFileSystem.h"
#include "TempFolder.h"

namespace vkt {
namespace {

TEST(FileSystem, RenameNeverReplacesAFile) {
    test::TempFolder folder;
    folder.Write("a", "first");
    folder.Write("b", "second");
    auto files = MakeSystemFileSystem();
    EXPECT_FALSE(files->RenameFile(folder.Path("a"), folder.Path("b")));
    EXPECT_EQ(folder.Read("a"), "first");
    EXPECT_EQ(folder.Read("b"), "second");
    EXPECT_TRUE(files->RenameFile(folder.Path("a"), folder.Path("c")));
    EXPECT_EQ(folder.Read("c"), "first");
    EXPECT_FALSE(folder.Exists("a"));
}

TEST(FileSystem, RenameMovesAcrossFileSystems) {
    struct stat shm {}, tmp {};
    test::TempFolder local;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(local.Path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev) {
        GTEST_SKIP() << "no second file system to move to";
    }
    const std::string other = "/dev/shm/vkt-move-" + std::to_string(::getpid());
    local.Write("a", std::string(200000, 'm'));
    auto files = MakeSystemFileSystem();
    ASSERT_TRUE(files->RenameFile(local.Path("a"), other));
    EXPECT_EQ(test::ReadWholeFile(other), std::string(200000, 'm'));
    EXPECT_FALSE(local.Exists("a"));
    local.Write("b", "x");
    EXPECT_FALSE(files->RenameFile(local.Path("b"), other));  // not over an existing file either
    EXPECT_EQ(local.Read("b"), "x");
    std::filesystem::remove(other);
}

TEST(FileSystem, MoveThatFillsTheOtherFileSystemLeavesNoPartCopy) {
    test::SmallFileSystem small;
    if (!small.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
    test::TempFolder local;
    local.Write("big", std::string(200000, 'b'));
    auto files = MakeSystemFileSystem();
    EXPECT_FALSE(files->RenameFile(local.Path("big"), small.Path("big")));
    EXPECT_FALSE(std::filesystem::exists(small.Path("big")));  // a retry finds the name free
    EXPECT_EQ(local.Read("big"), std::string(200000, 'b'));
}

TEST(FileSystem, FileExistsOnlyForFiles) {
    test::TempFolder folder;
    folder.Write("a", "");
    auto files = MakeSystemFileSystem();
    EXPECT_TRUE(files->FileExists(folder.Path("a")));
    EXPECT_FALSE(files->FileExists(folder.Path()));
    EXPECT_FALSE(files->FileExists(folder.Path("none")));
    EXPECT_FALSE(files->FileExists(""));
}

TEST(FileSystem, SecondLockOnTheSameNameIsRefused) {
    test::TempFolder folder;
    auto files = MakeSystemFileSystem();
    auto first = files->CreateLocked(folder.Path("t"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->WriteExact("abc", 3));
    EXPECT_FALSE(files->CreateLocked(folder.Path("t")));
    EXPECT_EQ(folder.Read("t"), "abc");
    first.reset();
    EXPECT_TRUE(files->CreateLocked(folder.Path("t")));
    EXPECT_EQ(folder.Read("t"), "");
}

TEST(FileSystem, ListFilesMatchesTheExtensionWithoutCaseAndSkipsOthers) {
    test::TempFolder folder;
    for (const char* name : {"b.tab", "A.TAB", "c.Tab", ".hidden.tab", "d.tab.txt", "tab", "e.lng"}) folder.Write(name, "");
    std::filesystem::create_directory(folder.Path("dir.tab"));
    auto files = MakeSystemFileSystem();
    EXPECT_EQ(files->ListFiles(folder.Path(), ".tab"), (std::vector<std::string>{"A.TAB", "b.tab", "c.Tab"}));
}

TEST(FileSystem, AtomicWriteLeavesAReadOnlyFileAlone) {
    test::TempFolder folder;
    auto files = MakeSystemFileSystem();
    ASSERT_TRUE(files->WriteFileAtomically(folder.Path("s.ini"), "one"));
    EXPECT_EQ(folder.Read("s.ini"), "one");
    ASSERT_TRUE(files->WriteFileAtomically(folder.Path("s.ini"), "two"));
    EXPECT_EQ(folder.Read("s.ini"), "two");
    ::chmod(folder.Path("s.ini").c_str(), 0444);
    EXPECT_FALSE(files->WriteFileAtomically(folder.Path("s.ini"), "three"));
    EXPECT_EQ(folder.Read("s.ini"), "two");
    EXPECT_FALSE(files->WriteFileAtomically(folder.Path("missing/s.ini"), "x"));
}

}  // namespace
}  // namespace vkt
