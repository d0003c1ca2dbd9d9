// The room io/ is the ground of the core: every file operation of the program goes through
// the two interfaces of this header, with a POSIX and a Win32 implementation behind them, so
// that tests and decorators (the standard streams, the signal guard, a faulty disk) can stand
// in front of the real one. The room also holds the line reader of the program folder's text
// files and, on Windows, the crossing between UTF-8 names and the system's UTF-16. It imports
// no other room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vkt {

// What a read of many bytes got: all that was asked for, or fewer at the end of the file or
// before a read error.
struct [[nodiscard]] ReadCount {
    std::size_t Got = 0;
    bool Failed = false;
};

// Where a file lies and what it held when it was looked at: two stamps of one file differ when
// it was written, truncated or replaced between them.
struct FileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;    // on Windows: the volume's serial number and the file's index
    std::uint64_t Size = 0;
    std::int64_t Modified = 0;  // in nanoseconds
    bool Regular = true;        // a file, not a pipe, a device or a folder
    bool Folder = false;

    bool SameFile(const FileStamp& other) const { return Device == other.Device && Inode == other.Inode; }
    bool operator==(const FileStamp&) const = default;
};

// What taking the advisory lock of a file being converted gave.
enum class [[nodiscard]] LockResult {
    Locked,
    HeldByAnother,  // another run converts the file at this moment
    Unsupported,    // the file or its file system has no such lock; the run goes on without it
};

// One open file.
class FileHandle {
public:
    virtual ~FileHandle() = default;

    [[nodiscard]] virtual std::optional<std::uint64_t> Size() = 0;
    [[nodiscard]] virtual bool Seek(std::uint64_t offset) = 0;
    // Up to count bytes; 0 at the end of the file, nullopt on a read error.
    [[nodiscard]] virtual std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) = 0;
    // Up to count bytes, at least one; nullopt on a write error.
    [[nodiscard]] virtual std::optional<std::size_t> WriteSome(const void* buffer, std::size_t count) = 0;
    // Flushes the data to the disk.
    [[nodiscard]] virtual bool Sync() = 0;
    // The open file's stamp; nullopt for a standard stream or a handle that stands for no file.
    [[nodiscard]] virtual std::optional<FileStamp> Stamp() { return std::nullopt; }
    // Takes the file's advisory lock, which the other runs of the program take too, without
    // waiting for it; the lock lasts until the handle is closed.
    [[nodiscard]] virtual LockResult LockForConverting() { return LockResult::Unsupported; }
    // Nothing more is read through the handle; it still holds the lock. On Windows the open
    // file is closed here, as no file that is open can be replaced there.
    virtual void EndReading() {}
    // Why the last operation on this file failed, in the system's words ("No space left on
    // device"); empty when it succeeded or the system gave no reason.
    virtual std::string FailureReason() const { return {}; }

    // As many bytes as asked for, fewer only at the end of the file or on an error.
    [[nodiscard]] ReadCount ReadUpTo(void* buffer, std::size_t count);
    // As many bytes as given, fewer only on an error.
    [[nodiscard]] std::size_t WriteUpTo(const void* buffer, std::size_t count);
    [[nodiscard]] bool ReadExact(void* buffer, std::size_t count) { return ReadUpTo(buffer, count).Got == count; }
    [[nodiscard]] bool WriteExact(const void* buffer, std::size_t count) { return WriteUpTo(buffer, count) == count; }
};

using FileHandlePtr = std::unique_ptr<FileHandle>;

// A new file of a name that no other file had, made by CreateTemporaryBeside.
struct TemporaryFile {
    FileHandlePtr Handle;
    std::string Name;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // A file, not a folder, of that name exists (links followed).
    [[nodiscard]] virtual bool FileExists(const std::string& path) = 0;
    [[nodiscard]] virtual bool DeleteFile(const std::string& path) = 0;
    // Never replaces a file of the new name; works across file systems (copy, flush, delete).
    [[nodiscard]] virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
    // An existing file, for reading only.
    [[nodiscard]] virtual FileHandlePtr OpenForReading(const std::string& path) = 0;
    // Creates the file or empties it, for reading and writing.
    [[nodiscard]] virtual FileHandlePtr Create(const std::string& path) = 0;
    // The user may open the existing file for writing.
    [[nodiscard]] virtual bool MayWrite(const std::string& path) = 0;
    // Creates a new, hidden file in the folder of path under a name that no file had (so
    // that no other run can take or empty it), open for reading and writing, readable and
    // writable by its owner only; it can later replace path with ReplaceFile.
    [[nodiscard]] virtual std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) = 0;
    // Gives file the permission bits of model and, where the user may, its owner and group.
    [[nodiscard]] virtual bool CopyPermissions(const std::string& model, const std::string& file) = 0;
    // Gives file, a new output of the source model, the permission bits of model less those
    // that new files lose (the umask), as a copy would get them; without a model (model is no
    // file, standard input) those that a new file made by Create would get.
    [[nodiscard]] virtual bool GiveNewFilePermissions(const std::string& model, const std::string& file) = 0;
    // Opens something that stands under the name and is not a file (a pipe, a device, a
    // terminal) for writing only, as the shell's > would; waits for a reader of a pipe.
    [[nodiscard]] virtual FileHandlePtr OpenForWritingOnly(const std::string& path) = 0;
    // The stamp of the file under the name, links followed; nullopt when nothing is there.
    [[nodiscard]] virtual std::optional<FileStamp> StampOf(const std::string& path) = 0;
    // The names in folder (empty: the current folder) that begin with prefix, hidden ones too.
    [[nodiscard]] virtual std::vector<std::string> NamesBeginning(const std::string& folder,
                                                                  const std::string& prefix) = 0;
    // Something other than a file stands under the name, links followed: a folder, a device,
    // a pipe or a standard stream. Output meant for it is written to it directly.
    [[nodiscard]] virtual bool IsOtherThanFile(const std::string& path) = 0;
    // Puts the file from under the name to in one step, replacing any file of that name;
    // both names lie in one folder. FlushFolders makes the new name last.
    [[nodiscard]] virtual bool ReplaceFile(const std::string& from, const std::string& to) = 0;
    // Gives the file at path the second name to, replacing any file of that name in one
    // step, so that both names hold it; where the file system has no second names for a
    // file, moves it there instead (replacing likewise). Both names lie in one folder.
    [[nodiscard]] virtual bool LinkOrMove(const std::string& path, const std::string& to) = 0;
    // Flushes the content of the files to the disk, those files alone (opened again by name,
    // so that files closed after writing can be flushed later).
    [[nodiscard]] virtual bool FlushFiles(const std::vector<std::string>& paths) = 0;
    // Flushes the folders that hold the files, each once, so that names given by ReplaceFile
    // and LinkOrMove last.
    [[nodiscard]] virtual bool FlushFolders(const std::vector<std::string>& paths) = 0;
    // The file a symbolic link leads to, through every link in turn; path itself when it
    // is not a link. nullopt, with the reason, for a link that is not to be written through:
    // one that leads nowhere (ENOENT) or in a circle (ELOOP), or, in a sticky folder that all
    // may write, one planted by somebody other than the folder's owner and the user (EPERM),
    // which the system itself would not follow either.
    [[nodiscard]] virtual std::optional<std::string> ResolveLink(const std::string& path) = 0;
    // The two names lead to one file (links followed); false when either does not exist.
    [[nodiscard]] virtual bool SameFile(const std::string& a, const std::string& b) = 0;
    // Regular, non-hidden files of the folder whose extension (with its dot) matches
    // without regard to case, sorted by name.
    [[nodiscard]] virtual std::vector<std::string> ListFiles(const std::string& folder,
                                               const std::string& extension) = 0;
    // Replaces the file's content whole or not at all.
    [[nodiscard]] virtual bool WriteFileAtomically(const std::string& path, const std::string& content) = 0;
    [[nodiscard]] virtual std::string CurrentDirectory() = 0;
    // Why the last operation of this file system failed, in the system's words ("Permission
    // denied"); empty when it succeeded or the system gave no reason.
    virtual std::string FailureReason() const { return {}; }
    // The last operation failed because another program has the file open or locked (only
    // Windows refuses for that).
    virtual bool FailureHeldOpen() const { return false; }
};

// The platform's file system.
std::unique_ptr<FileSystem> MakeSystemFileSystem();

// The process's standard input and output as files that are read or written forward only:
// they have no size, cannot be sought, and stay open when the handle goes.
FileHandlePtr StandardInput();
FileHandlePtr StandardOutput();

// The folder of the running program's file, ending in the path separator.
std::string RunningProgramFolder();

// The running process may create files in the folder.
[[nodiscard]] bool FolderIsWritable(const std::string& folder);

// Creates the folder and any missing folders above it; true when it exists afterwards.
[[nodiscard]] bool CreateFolders(const std::string& folder);

}  // namespace vkt

namespace vkt {

// The whole content of a file; nullopt when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(FileSystem& files, const std::string& path);

}  // namespace vkt
