/*
 * Exercises the system's FileSystem on real files and folders, from standard streams, renames and
 * locks to permissions, links and listings. Most tests use the SystemFiles fixture, which gives
 * them a fresh folder and a file system of their own. Several of the calls chain into a
 * replacement in place: a temporary file is made beside the target and takes its permissions, the
 * target gets a second name as its backup, and the temporary file takes over the name. Failure
 * cases also check that the files involved are left as they were. What depends on the platform is
 * chosen at compile time or skipped at run time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#undef DeleteFile
#undef ReplaceFile
#endif

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "io/FileSystem.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempFolder.h"
#ifdef _WIN32
#include "io/WideText.h"
#endif

namespace vkt {
namespace {

// The C library's words for a seek on a pipe differ: Windows says "Invalid seek".
#ifdef _WIN32
const std::string kIllegalSeek = std::make_error_code(std::errc::invalid_seek).message();
#else
const std::string kIllegalSeek = "Illegal seek";
#endif

// Standard input and output may be pipes or terminals: they are never sized or sought, and
// the handles leave them open.
// A test's own folder and the system's file system.
class SystemFiles : public ::testing::Test {
protected:
    test::TempFolder folder;
    // Declared after folder and therefore destroyed before it, so the file system has finished
    // with its files when the folder goes.
    std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
};

TEST(FileSystem, StandardStreamsAreReadAndWrittenForwardOnly) {
    for (auto make : {&StandardInput, &StandardOutput}) {
        auto stream = make();
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->Size(), std::nullopt);
        // The reason belongs to the call that failed last, so it is read before Seek is tried.
        EXPECT_EQ(stream->FailureReason(), kIllegalSeek);
        EXPECT_FALSE(stream->Seek(0));
        // A stream that cannot be synced counts as success, or output to a pipe would look like a
        // failed write.
        EXPECT_TRUE(stream->Sync());
    }
#ifdef _WIN32
    // Both stream objects are gone by now. GetHandleInformation fails for a closed handle, so
    // success shows that the process still has its own.
    DWORD flags = 0;
    EXPECT_NE(::GetHandleInformation(::GetStdHandle(STD_INPUT_HANDLE), &flags), 0);
    EXPECT_NE(::GetHandleInformation(::GetStdHandle(STD_OUTPUT_HANDLE), &flags), 0);
#else
    // Both stream objects are gone by now. F_GETFD gives -1 for a closed descriptor, so any other
    // value shows that it is still open.
    EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1);
    EXPECT_NE(::fcntl(STDOUT_FILENO, F_GETFD), -1);
#endif
}

TEST_F(SystemFiles, RenameNeverReplacesAFile) {
    folder.Write("a", "first");
    folder.Write("b", "second");
    // The plain POSIX rename would silently replace b, so RenameFile has to refuse by itself and
    // leave both files alone.
    EXPECT_FALSE(files->RenameFile(folder.Path("a"), folder.Path("b")));
    EXPECT_EQ(folder.Read("a"), "first");
    EXPECT_EQ(folder.Read("b"), "second");
    EXPECT_TRUE(files->RenameFile(folder.Path("a"), folder.Path("c")));
    EXPECT_EQ(folder.Read("c"), "first");
    EXPECT_FALSE(folder.Exists("a"));
}

TEST_F(SystemFiles, RenameMovesAcrossFileSystems) {
    struct stat shm {}, tmp {};
    // Equal device numbers mean one file system, where a plain rename would do and the move by
    // copying would go untested.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(folder.Path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev) {
        GTEST_SKIP() << "no second file system to move to";
    }
    // The process id keeps test runs going on at the same time from using one name.
    const std::string other = "/dev/shm/vkt-move-" + std::to_string(::getpid());
    folder.Write("a", std::string(200000, 'm'));
    // A rename cannot cross file systems, so the content must be copied and the old file removed.
    ASSERT_TRUE(files->RenameFile(folder.Path("a"), other));
    EXPECT_EQ(test::ReadWholeFile(other), std::string(200000, 'm'));
    EXPECT_FALSE(folder.Exists("a"));
    folder.Write("b", "x");
    EXPECT_FALSE(files->RenameFile(folder.Path("b"), other));  // not over an existing file either
    EXPECT_EQ(folder.Read("b"), "x");
    // This file lies outside the test's folder, so it has to be removed here.
    std::filesystem::remove(other);
}

TEST_F(SystemFiles, MoveThatFillsTheOtherFileSystemLeavesNoPartCopy) {
    // Mounting takes rights that an ordinary user lacks, so the test may have to skip itself.
    test::SmallFileSystem small;
    if (!small.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
    folder.Write("big", std::string(200000, 'b'));
    // The file does not fit, so the copy breaks off partway. The source may go only after a
    // complete copy, and the part already written has to be removed.
    EXPECT_FALSE(files->RenameFile(folder.Path("big"), small.Path("big")));
    EXPECT_FALSE(std::filesystem::exists(small.Path("big")));  // a retry finds the name free
    EXPECT_EQ(folder.Read("big"), std::string(200000, 'b'));
}

TEST_F(SystemFiles, FileExistsOnlyForFiles) {
    folder.Write("a", "");
    EXPECT_TRUE(files->FileExists(folder.Path("a")));
    EXPECT_FALSE(files->FileExists(folder.Path()));
    EXPECT_FALSE(files->FileExists(folder.Path("none")));
    EXPECT_FALSE(files->FileExists(""));
}

// Directory order is unspecified, hence the sort. Dot files are listed too, so a temporary file
// left behind shows up in a comparison.
std::vector<std::string> NamesIn(const test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SystemFiles, TemporaryFilesAreNewHiddenPrivateAndBesideTheirFile) {
    folder.Write("a.txt", "keep");
    auto first = files->CreateTemporaryBeside(folder.Path("a.txt"));
    auto second = files->CreateTemporaryBeside(folder.Path("a.txt"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->Name, second->Name);
    for (const auto* temporary : {&*first, &*second}) {
        const std::filesystem::path name(temporary->Name);
        // The folder's path ends in a separator, so parent_path takes off just that and gives the
        // folder itself.
        EXPECT_EQ(name.parent_path(), std::filesystem::path(folder.Path()).parent_path());
        EXPECT_TRUE(name.filename().string().starts_with(".")) << temporary->Name;
#ifndef _WIN32  // Windows files have no mode bits; their access comes from the folder
        struct stat info {};
        ASSERT_EQ(::stat(temporary->Name.c_str(), &info), 0);
        // Nobody but the owner may open the file while it is being written; CopyPermissions can
        // widen this later. The mask 07777 takes in the set-id and sticky bits as well.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
#endif
    }
    ASSERT_TRUE(first->Handle->WriteExact("new", 3));
    // The handle is still open here, so the bytes must have reached the file without waiting for a
    // close.
    EXPECT_EQ(test::ReadWholeFile(first->Name), "new");
    EXPECT_EQ(folder.Read("a.txt"), "keep");
    // The folder for the new file must exist; it is not created.
    EXPECT_FALSE(files->CreateTemporaryBeside(folder.Path("missing/a.txt")));
}

TEST_F(SystemFiles, ReplaceFileTakesTheNameInOneStep) {
    folder.Write("a", "old");
    folder.Write("t", "new");
    ASSERT_TRUE(files->ReplaceFile(folder.Path("t"), folder.Path("a")));
    EXPECT_EQ(folder.Read("a"), "new");
    // The list shows that t is gone: its file has moved to the name a, and no spare name remains.
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"a"});
    // With t gone the second call has nothing to move, and it must fail without harming a.
    EXPECT_FALSE(files->ReplaceFile(folder.Path("t"), folder.Path("a")));
    EXPECT_EQ(folder.Read("a"), "new");
}

// The lock of a source being converted is held by one handle of the file at a time, until it
// is closed; meanwhile the file is still read through another handle, and once the locked
// handle has ended reading, the file takes a second name and is replaced, as a conversion in
// place does.
TEST_F(SystemFiles, OneHandleAtATimeHoldsTheConversionLock) {
    folder.Write("a", "original");
    auto first = files->OpenForReading(folder.Path("a"));
    auto second = files->OpenForReading(folder.Path("a"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->LockForConverting(), LockResult::Locked);
    // Both handles belong to this process, so the lock goes with the open handle and not with the
    // process.
    EXPECT_EQ(second->LockForConverting(), LockResult::HeldByAnother);
    // The lock holds off other conversions but not plain reading.
    EXPECT_EQ(ReadWholeFile(*files, folder.Path("a")), "original");
    first->EndReading();
    second.reset();
    EXPECT_TRUE(files->LinkOrMove(folder.Path("a"), folder.Path("a.bak")));
    folder.Write("t", "new");
    EXPECT_TRUE(files->ReplaceFile(folder.Path("t"), folder.Path("a")));
    EXPECT_EQ(folder.Read("a"), "new");
    EXPECT_EQ(folder.Read("a.bak"), "original");
    // The lock stays with the file and not with its name: a.bak is the original, which first still
    // holds open and locked.
    second = files->OpenForReading(folder.Path("a.bak"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->LockForConverting(), LockResult::HeldByAnother);
    // Closing the handle is what gives the lock up, so the next attempt succeeds.
    first.reset();
    EXPECT_EQ(second->LockForConverting(), LockResult::Locked);
}

#ifndef _WIN32
// Counts the entries of /proc/self/fd. The descriptor opened for the listing is counted as well,
// but it adds the same one to each result, so two counts can still be compared.
std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator{}));
}

// Replaced files are closed on threads of their own: none may stay open once the file
// system goes, and a replaced name that is not a plain file is never waited on.
TEST_F(SystemFiles, ReplacedFilesAreAllClosedAndAFifoIsNotWaitedOn) {
    // Taken while the file system already exists, so anything that one holds open is in both
    // counts.
    const std::size_t before = OpenDescriptors();
    for (int i = 0; i < 75; ++i) {
        const std::string name = "f" + std::to_string(i);
        folder.Write(name, "old");
        folder.Write("t", "new " + name);
        ASSERT_TRUE(files->ReplaceFile(folder.Path("t"), folder.Path(name)));
        EXPECT_EQ(folder.Read(name), "new " + name);
    }
    folder.Write("older backup", "older");
    // An older file loses its name here too, so this call also leaves a replaced file to be
    // closed.
    ASSERT_TRUE(files->LinkOrMove(folder.Path("f0"), folder.Path("older backup")));
    EXPECT_EQ(folder.Read("older backup"), "new f0");
    // Opening a FIFO in the usual blocking way waits for a process at its other end. There is none
    // here, so a ReplaceFile that did so would hang the test.
    ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
    folder.Write("t", "new");
    EXPECT_TRUE(files->ReplaceFile(folder.Path("t"), folder.Path("fifo")));
    EXPECT_EQ(folder.Read("fifo"), "new");
    // Destroying the file system has to wait for the closing threads, or the count below could
    // still find a descriptor open.
    files.reset();
    EXPECT_EQ(OpenDescriptors(), before);
}
#endif

TEST_F(SystemFiles, LinkOrMoveGivesTheFileASecondNameOverAnOlderFile) {
    folder.Write("a", "original");
    folder.Write("a.bak", "older backup");
    ASSERT_TRUE(files->LinkOrMove(folder.Path("a"), folder.Path("a.bak")));
    EXPECT_EQ(folder.Read("a.bak"), "original");
    EXPECT_EQ(folder.Read("a"), "original");  // this file system has second names
    // Equal contents would also fit a copy; SameFile shows that the two names lead to one file.
    EXPECT_TRUE(files->SameFile(folder.Path("a"), folder.Path("a.bak")));
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"a", "a.bak"}));
    // POSIX rename does nothing, yet reports success, when both names already are one file. A
    // spare name renamed over a.bak would then stay in the folder.
    EXPECT_TRUE(files->LinkOrMove(folder.Path("a"), folder.Path("a.bak")));  // again: no spare name is left
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"a", "a.bak"}));
    // Without a source the call fails, and the existing backup must survive it.
    EXPECT_FALSE(files->LinkOrMove(folder.Path("none"), folder.Path("a.bak")));
    EXPECT_EQ(folder.Read("a.bak"), "original");
}

#ifdef _WIN32
// Windows has no mode bits, owner or group to give: the file takes the model's attributes,
// which also shows the hidden temporary file.
TEST_F(SystemFiles, CopyPermissionsTakesTheAttributes) {
    // Wine shows every dot file as hidden whatever its attributes, so hidden is not compared.
    constexpr DWORD kCopied = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;
    const std::wstring model = WideFromUtf8(folder.Path("model"));
    // Covers a writable, a read-only and a hidden model.
    for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_ARCHIVE}, DWORD{FILE_ATTRIBUTE_READONLY},
                                   DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE}}) {
        folder.Write("model", "m");
        ASSERT_TRUE(::SetFileAttributesW(model.c_str(), attributes));
        auto temporary = files->CreateTemporaryBeside(folder.Path("model"));
        ASSERT_TRUE(temporary);
        const std::wstring copy = WideFromUtf8(temporary->Name);
        // The temporary file starts out hidden, so the copying has something to undo for models
        // that are not.
        EXPECT_TRUE(::GetFileAttributesW(copy.c_str()) & FILE_ATTRIBUTE_HIDDEN);
        ASSERT_TRUE(files->CopyPermissions(folder.Path("model"), temporary->Name));
        EXPECT_EQ(::GetFileAttributesW(copy.c_str()) & kCopied, ::GetFileAttributesW(model.c_str()) & kCopied);
        // Compared with the attribute asked for as well, so a model and a copy that both lack it
        // do not pass.
        EXPECT_EQ(::GetFileAttributesW(copy.c_str()) & FILE_ATTRIBUTE_READONLY, attributes & FILE_ATTRIBUTE_READONLY);
        // The handle is closed before the file is deleted. The attributes then go back to normal,
        // because a read-only model could not be written again on the next pass.
        temporary->Handle.reset();
        ::SetFileAttributesW(model.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove(test::FsPath(temporary->Name));
    }
    EXPECT_FALSE(files->CopyPermissions(folder.Path("none"), folder.Path("model")));
}
#else
TEST_F(SystemFiles, CopyPermissionsTakesModeOwnerAndGroup) {
    // Giving a file to another owner takes root. Without that right the model keeps the user's own
    // ids, and those are compared.
    const bool mayGiveAway = ::geteuid() == 0;
    // 0444 leaves the owner no right to write. 02755 has the set-group-id bit, which a change of
    // owner or group made after the mode would clear on the copy.
    for (const mode_t mode : {0600u, 0755u, 0444u, 0640u, 02755u}) {
        folder.Write("model", "m");
        if (mayGiveAway) {
            ASSERT_EQ(::chown(folder.Path("model").c_str(), 65534, 65534), 0);
        }
        ::chmod(folder.Path("model").c_str(), mode);  // after chown, which clears set-id bits
        auto temporary = files->CreateTemporaryBeside(folder.Path("model"));
        ASSERT_TRUE(temporary);
        ASSERT_TRUE(files->CopyPermissions(folder.Path("model"), temporary->Name));
        struct stat model {}, copy {};
        ASSERT_EQ(::stat(folder.Path("model").c_str(), &model), 0);
        ASSERT_EQ(::stat(temporary->Name.c_str(), &copy), 0);
        EXPECT_EQ(copy.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(copy.st_uid, model.st_uid);
        EXPECT_EQ(copy.st_gid, model.st_gid);
        std::filesystem::remove(temporary->Name);
    }
    EXPECT_FALSE(files->CopyPermissions(folder.Path("none"), folder.Path("model")));
}
#endif

TEST_F(SystemFiles, ResolveLinkFollowsEveryLink) {
#ifdef _WIN32
    GTEST_SKIP() << "a symbolic link needs a privilege on Windows, and Wine makes none";
#endif
    std::filesystem::create_directory(folder.Path("sub"));
    folder.Write("sub/target", "t");
    // A relative target counts from the folder the link is in, not from the working directory, so
    // this one leads to sub/target.
    std::filesystem::create_symlink("target", folder.Path("sub/relative"));
    std::filesystem::create_symlink(folder.Path("sub/relative"), folder.Path("absolute"));
    // Takes two steps: to sub/relative, and from there to sub/target.
    std::filesystem::create_symlink("sub/relative", folder.Path("chain"));
    std::filesystem::create_symlink("nowhere", folder.Path("dangling"));
    std::filesystem::create_symlink("loop", folder.Path("loop"));
    // A link that leads nowhere or in a circle is not written through.
    const struct {
        std::string name;
        // Empty when a link leads to no file. A name that does not exist and is no link comes back
        // unchanged, so it can still be created.
        std::optional<std::string> resolved;
    } cases[] = {
        {folder.Path("sub/target"), folder.Path("sub/target")},
        {folder.Path("sub/relative"), folder.Path("sub/target")},
        {folder.Path("absolute"), folder.Path("sub/target")},
        {folder.Path("chain"), folder.Path("sub/target")},
        {folder.Path("dangling"), std::nullopt},
        {folder.Path("loop"), std::nullopt},
        {folder.Path("missing"), folder.Path("missing")},
    };
    for (const auto& c : cases) EXPECT_EQ(files->ResolveLink(c.name), c.resolved) << c.name;
}

TEST_F(SystemFiles, ListFilesMatchesTheExtensionWithoutCaseAndSkipsOthers) {
    // The near misses are a hidden file, a name with a further extension, a name with no dot, and
    // another extension. A folder whose name does match is added below.
    for (const char* name : {"b.tab", "A.TAB", "c.Tab", ".hidden.tab", "d.tab.txt", "tab", "e.lng"}) folder.Write(name, "");
    std::filesystem::create_directory(folder.Path("dir.tab"));
    // The result is in order of name, although b.tab was created first.
    EXPECT_EQ(files->ListFiles(folder.Path(), ".tab"), (std::vector<std::string>{"A.TAB", "b.tab", "c.Tab"}));
}

TEST_F(SystemFiles, AtomicWriteLeavesAReadOnlyFileAlone) {
    ASSERT_TRUE(files->WriteFileAtomically(folder.Path("s.ini"), "one"));
    EXPECT_EQ(folder.Read("s.ini"), "one");
    // The second write goes over an existing file, which takes a replacement and not just a new
    // name.
    ASSERT_TRUE(files->WriteFileAtomically(folder.Path("s.ini"), "two"));
    EXPECT_EQ(folder.Read("s.ini"), "two");
    ::chmod(folder.Path("s.ini").c_str(), 0444);
    // Replacing a file by a rename needs rights to the folder and none to the file, so the call
    // has to look for the read-only mode itself.
    EXPECT_FALSE(files->WriteFileAtomically(folder.Path("s.ini"), "three"));
    EXPECT_EQ(folder.Read("s.ini"), "two");
    EXPECT_FALSE(files->WriteFileAtomically(folder.Path("missing/s.ini"), "x"));
}

}  // namespace
}  // namespace vkt
