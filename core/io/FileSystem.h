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
struct ReadCount {
    std::size_t Got = 0;
    bool Failed = false;
};

// One open file.
class FileHandle {
public:
    virtual ~FileHandle() = default;

    virtual std::optional<std::uint64_t> Size() = 0;
    virtual bool Seek(std::uint64_t offset) = 0;
    // Up to count bytes; 0 at the end of the file, nullopt on a read error.
    virtual std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) = 0;
    // Up to count bytes, at least one; nullopt on a write error.
    virtual std::optional<std::size_t> WriteSome(const void* buffer, std::size_t count) = 0;
    // Flushes the data to the disk.
    virtual bool Sync() = 0;
    // Why the last operation on this file failed, in the system's words ("No space left on
    // device"); empty when it succeeded or the system gave no reason.
    virtual std::string FailureReason() const { return {}; }

    // As many bytes as asked for, fewer only at the end of the file or on an error.
    ReadCount ReadUpTo(void* buffer, std::size_t count);
    // As many bytes as given, fewer only on an error.
    std::size_t WriteUpTo(const void* buffer, std::size_t count);
    bool ReadExact(void* buffer, std::size_t count) { return ReadUpTo(buffer, count).Got == count; }
    bool WriteExact(const void* buffer, std::size_t count) { return WriteUpTo(buffer, count) == count; }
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
    virtual bool FileExists(const std::string& path) = 0;
    virtual bool DeleteFile(const std::string& path) = 0;
    // Never replaces a file of the new name; works across file systems (copy, flush, delete).
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
    // An existing file, for reading only.
    virtual FileHandlePtr OpenForReading(const std::string& path) = 0;
    // Creates the file or empties it, for reading and writing.
    virtual FileHandlePtr Create(const std::string& path) = 0;
    // The user may open the existing file for writing.
    virtual bool MayWrite(const std::string& path) = 0;
    // Creates a new, hidden file in the folder of path under a name that no file had (so
    // that no other run can take or empty it), open for reading and writing, readable and
    // writable by its owner only; it can later replace path with ReplaceFile.
    virtual std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) = 0;
    // Gives file the permission bits of model and, where the user may, its owner and group.
    virtual bool CopyPermissions(const std::string& model, const std::string& file) = 0;
    // Gives file the permission bits that a new file made by Create would get.
    virtual bool GiveNewFilePermissions(const std::string& file) = 0;
    // Something other than a file stands under the name, links followed: a folder, a device,
    // a pipe or a standard stream. Output meant for it is written to it directly.
    virtual bool IsOtherThanFile(const std::string& path) = 0;
    // Puts the file from under the name to in one step, replacing any file of that name;
    // both names lie in one folder. FlushFolders makes the new name last.
    virtual bool ReplaceFile(const std::string& from, const std::string& to) = 0;
    // Gives the file at path the second name to, replacing any file of that name in one
    // step, so that both names hold it; where the file system has no second names for a
    // file, moves it there instead (replacing likewise). Both names lie in one folder.
    virtual bool LinkOrMove(const std::string& path, const std::string& to) = 0;
    // Flushes the content of the files to the disk: where the system can flush a whole file
    // system in one call, once for each file system that holds several of them, else file by
    // file.
    virtual bool FlushFiles(const std::vector<std::string>& paths) = 0;
    // Flushes the folders that hold the files, each once, so that names given by ReplaceFile
    // and LinkOrMove last.
    virtual bool FlushFolders(const std::vector<std::string>& paths) = 0;
    // The file a symbolic link leads to, through every link in turn; path itself when it
    // is not a link.
    virtual std::string ResolveLink(const std::string& path) = 0;
    // The two names lead to one file (links followed); false when either does not exist.
    virtual bool SameFile(const std::string& a, const std::string& b) = 0;
    // Regular, non-hidden files of the folder whose extension (with its dot) matches
    // without regard to case, sorted by name.
    virtual std::vector<std::string> ListFiles(const std::string& folder,
                                               const std::string& extension) = 0;
    // Replaces the file's content whole or not at all.
    virtual bool WriteFileAtomically(const std::string& path, const std::string& content) = 0;
    virtual std::string CurrentDirectory() = 0;
    // Why the last operation of this file system failed, in the system's words ("Permission
    // denied"); empty when it succeeded or the system gave no reason.
    virtual std::string FailureReason() const { return {}; }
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
bool FolderIsWritable(const std::string& folder);

// Creates the folder and any missing folders above it; true when it exists afterwards.
bool CreateFolders(const std::string& folder);

}  // namespace vkt

namespace vkt {

// The whole content of a file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(FileSystem& files, const std::string& path);

}  // namespace vkt
