// POSIX implementation of the file-system layer.
#include "io/FileSystem.h"

#include "io/ReplacedFileCloser.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <dirent.h>

#include <array>
#include <atomic>
#include <thread>
#include <climits>
#include <map>
#include <set>
#include <random>
#include <string_view>
#include <system_error>

namespace vkt {
namespace {

// The outcome of the last operation of a file or of the file system: errno when it failed,
// 0 when it succeeded. Each object keeps its own, read right after the call.
class LastError {
public:
    template <typename Result>
    Result Judge(Result result) {
        error_ = static_cast<bool>(result) ? 0 : errno;
        explained_.clear();
        return result;
    }
    // A failure whose reason the program words itself, where errno would mislead.
    template <typename Result>
    Result Explain(Result result, std::string reason) {
        error_ = errno == 0 ? EINVAL : errno;
        explained_ = std::move(reason);
        return result;
    }
    std::string Reason() const {
        if (!explained_.empty()) return explained_;
        return error_ == 0 ? std::string{} : std::generic_category().message(error_);
    }

private:
    int error_ = 0;
    std::string explained_;
};

FileStamp StampFrom(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size < 0 ? 0 : info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            S_ISREG(info.st_mode), S_ISDIR(info.st_mode)};
}

// A file opened by name, or one of the process's standard streams, which is only read or
// written forward: it is never sized, sought, flushed to the disk or closed here.
enum class FileKind { Named, Stream };

class PosixFile final : public FileHandle {
public:
    explicit PosixFile(int fd, FileKind kind = FileKind::Named) : fd_(fd), kind_(kind) {}
    ~PosixFile() override {
        if (kind_ == FileKind::Named) ::close(fd_);
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // A pipe or a device opened by name has no size either: it is read to its end.
    std::optional<std::uint64_t> Size() override {
        errno = ESPIPE;
        if (kind_ == FileKind::Stream) return last_.Judge(std::optional<std::uint64_t>{});
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || info.st_size < 0) return last_.Judge(std::optional<std::uint64_t>{});
        errno = ESPIPE;
        if (!S_ISREG(info.st_mode)) return last_.Judge(std::optional<std::uint64_t>{});
        return last_.Judge(std::optional{static_cast<std::uint64_t>(info.st_size)});
    }

    std::optional<FileStamp> Stamp() override {
        struct stat info {};
        if (::fstat(fd_, &info) != 0) return last_.Judge(std::optional<FileStamp>{});
        return last_.Judge(std::optional{StampFrom(info)});
    }

    LockResult LockForConverting() override {
        if (kind_ == FileKind::Stream) return LockResult::Unsupported;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            return errno == EWOULDBLOCK ? LockResult::HeldByAnother : LockResult::Unsupported;
        }
        return LockResult::Locked;
    }

    bool Seek(std::uint64_t offset) override {
        errno = kind_ == FileKind::Stream ? ESPIPE : EINVAL;
        if (kind_ == FileKind::Stream || offset > static_cast<std::uint64_t>(INT64_MAX)) return last_.Judge(false);
        return last_.Judge(::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0);
    }

    std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) override {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, count);
            if (got >= 0) return last_.Judge(std::optional{static_cast<std::size_t>(got)});
            if (errno != EINTR) return last_.Judge(std::optional<std::size_t>{});
        }
    }

    std::optional<std::size_t> WriteSome(const void* buffer, std::size_t count) override {
        for (;;) {
            const ssize_t put = ::write(fd_, buffer, count);
            if (put > 0) return last_.Judge(std::optional{static_cast<std::size_t>(put)});
            if (put < 0 && errno == EINTR) continue;
            if (put == 0) errno = 0;
            return last_.Judge(std::optional<std::size_t>{});
        }
    }

    bool Sync() override { return last_.Judge(kind_ == FileKind::Stream || ::fsync(fd_) == 0); }

    std::string FailureReason() const override { return last_.Reason(); }

private:
    int fd_;
    FileKind kind_;
    LastError last_;
};

// Fails with errno set, also where the system call itself would not fail.
FileHandlePtr OpenWith(const std::string& path, int flags) {
    errno = ENOENT;
    if (path.empty()) return nullptr;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd);
}

// False with errno set: EISDIR for a folder, EINVAL for anything else that is not a file.
bool IsRegularFile(const std::string& path) {
    errno = ENOENT;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
    if (S_ISREG(info.st_mode)) return true;
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return false;
}

// The folder part of a path with its separator; empty for a bare name.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

bool SyncFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Copies a file to a new name that must not exist yet; the copy is flushed before the
// original is deleted, as the platform's move does between two volumes. A copy that fails
// half-way is removed again, so that a retry finds the name free.
bool MoveAcrossFileSystems(const std::string& from, const std::string& to) {
    auto source = OpenWith(from, O_RDONLY);
    if (!source) return false;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool copied = false;
    {
        PosixFile target(fd);
        std::array<char, 1 << 16> buffer{};
        for (;;) {
            const auto got = source->ReadSome(buffer.data(), buffer.size());
            if (!got) break;
            if (*got == 0) {
                copied = target.Sync();
                break;
            }
            if (!target.WriteExact(buffer.data(), *got)) break;
        }
    }
    if (!copied) {
        const int error = errno;
        ::unlink(to.c_str());
        errno = error;
        return false;
    }
    return ::unlink(from.c_str()) == 0;
}

// Flushes side by side; more would only queue at the device.
constexpr std::size_t kFlushThreads = 8;

// The files' data and sizes on the disk. Their writing is started for all of them first, and
// they are then flushed from a few threads at once, so that the file system joins their
// flushes into few journal commits: about the cost of one flush of them all, without waiting
// for what other programs have written to the same file system.
bool FlushEach(const std::vector<std::string>& paths) {
    std::vector<int> open;
    bool opened = true;
    for (const auto& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            opened = false;
            break;
        }
        open.push_back(fd);
        // Only a head start: the flush below is what counts.
        [[maybe_unused]] const int started = ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    std::atomic<std::size_t> next = 0;
    std::atomic<int> failure = 0;
    const auto flushRest = [&] {
        for (std::size_t i = next++; opened && i < open.size(); i = next++) {
            if (::fsync(open[i]) != 0) failure = errno;
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (std::size_t i = 1; i < std::min<std::size_t>(kFlushThreads, open.size()); ++i) helpers.emplace_back(flushRest);
    } catch (const std::system_error&) {
        // As many as there are: this thread flushes the rest.
    }
    flushRest();
    for (auto& helper : helpers) helper.join();
    const int error = opened ? failure.load() : errno;
    for (const int fd : open) ::close(fd);
    errno = error;
    return opened && error == 0;
}

// The mask of permission bits that new files lose, read without changing it where the
// system tells it (Linux 4.7 and later).
mode_t CurrentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        std::array<char, 256> line{};
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line.data(), static_cast<int>(line.size()), status)) {
            found = std::sscanf(line.data(), "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

bool HasExtension(const std::string& name, const std::string& extension) {
    if (name.size() <= extension.size()) return false;
    return std::equal(extension.begin(), extension.end(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char a, char b) {
                          const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
                          return lower(a) == lower(b);
                      });
}

// Hidden names with a random part, so that several runs in one folder never meet.
constexpr const char* kTemporaryPrefix = ".vkt-";
constexpr const char* kTemporarySuffix = ".tmp";

std::string RandomPart() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string part(10, ' ');
    for (char& c : part) c = kLetters[pick(device)];
    return part;
}

// In a sticky folder that everyone may write, the user may follow, move or remove only what
// he or the folder's owner owns (root may move and remove everything, but follows no more
// than others: the system's rule for links holds for root too).
struct FolderRule {
    bool Shared = false;  // sticky and writable by all
    uid_t Owner = 0;
};

FolderRule RuleOfFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    struct stat info {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0) return {};
    return {(info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0, info.st_uid};
}

bool MayTakeNamesAway(const std::string& path) {
    const FolderRule rule = RuleOfFolderOf(path);
    struct stat info {};
    if (!rule.Shared || ::geteuid() == 0 || ::lstat(path.c_str(), &info) != 0) return true;
    return info.st_uid == ::geteuid() || rule.Owner == ::geteuid();
}

bool MayFollow(const std::string& link, const struct stat& info) {
    const FolderRule rule = RuleOfFolderOf(link);
    return !rule.Shared || info.st_uid == rule.Owner || info.st_uid == ::geteuid();
}

// The file system cannot give a file a second name, so a move has to do instead.
bool HasNoHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS; }

// Links the file under a fresh hidden name and renames that over the wanted one: link()
// alone cannot replace an existing file.
bool LinkReplacing(const std::string& path, const std::string& to, bool& unsupported) {
    // rename() does nothing when both names already hold one file, which would leave the
    // spare name behind.
    struct stat file {}, other {};
    if (::stat(path.c_str(), &file) == 0 && ::lstat(to.c_str(), &other) == 0 && file.st_dev == other.st_dev &&
        file.st_ino == other.st_ino) {
        return true;
    }
    // The spare name could be neither renamed nor removed again: in a sticky folder only the
    // file's owner, the folder's owner or root may take a name of it away.
    if (!MayTakeNamesAway(path)) {
        errno = EPERM;
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string spare = FolderOf(to) + kTemporaryPrefix + RandomPart() + kTemporarySuffix;
        if (::link(path.c_str(), spare.c_str()) != 0) {
            if (errno == EEXIST) continue;
            unsupported = HasNoHardLinks(errno);
            return false;
        }
        if (::rename(spare.c_str(), to.c_str()) == 0) return true;
        ::unlink(spare.c_str());
        return false;
    }
    return false;
}

// Owner and group only where the user may give them; the group alone is often allowed. The
// mode comes last, since a change of owner clears the set-id bits.
bool CopyOwnerAndMode(const std::string& model, const std::string& file) {
    struct stat info {};
    if (::stat(model.c_str(), &info) != 0) return false;
    if (::chown(file.c_str(), info.st_uid, info.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::chown(file.c_str(), static_cast<uid_t>(-1), info.st_gid);
    }
    return ::chmod(file.c_str(), info.st_mode & 07777) == 0;
}

// The names of a file's extended attributes; nullopt with errno set when they cannot be
// listed. A file system without them has none.
std::optional<std::vector<std::string>> AttributeNames(const std::string& path) {
    for (;;) {
        const ssize_t length = ::listxattr(path.c_str(), nullptr, 0);
        if (length < 0) {
            if (errno == ENOTSUP || errno == ENOSYS) return std::vector<std::string>{};
            return std::nullopt;
        }
        std::string list(static_cast<std::size_t>(length), '\0');
        const ssize_t got = ::listxattr(path.c_str(), list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;  // an attribute came meanwhile
        if (got < 0) return std::nullopt;
        std::vector<std::string> names;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            names.emplace_back(list.c_str() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
}

// file gets the extended attributes of model, its access list (system.posix_acl_access)
// among them, and loses those model lacks (a folder's default list gives new files one).
// refused names the attribute that could not be kept, with errno set.
bool CopyExtendedAttributes(const std::string& model, const std::string& file, std::string& refused) {
    const auto wanted = AttributeNames(model);
    const auto present = AttributeNames(file);
    if (!wanted || !present) {
        refused = "list";
        return false;
    }
    for (const auto& name : *present) {
        if (std::find(wanted->begin(), wanted->end(), name) != wanted->end()) continue;
        if (::removexattr(file.c_str(), name.c_str()) != 0 && errno != ENODATA) {
            refused = name;
            return false;
        }
    }
    for (const auto& name : *wanted) {
        const ssize_t size = ::getxattr(model.c_str(), name.c_str(), nullptr, 0);
        std::string value(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
        const ssize_t got = size < 0 ? size : ::getxattr(model.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 || ::setxattr(file.c_str(), name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) {
            refused = name;
            return false;
        }
    }
    return true;
}

// An open descriptor of the regular file at path when path is its only name, so that a rename
// over it does not have to wait for its blocks to be freed; -1 otherwise.
int OpenLastNameOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1) return fd;
    ::close(fd);
    return -1;
}

// Every operation that can fail leaves its errno in last_ through Judge.
class PosixFileSystem final : public FileSystem {
public:
    bool FileExists(const std::string& path) override { return last_.Judge(IsRegularFile(path)); }

    bool DeleteFile(const std::string& path) override {
        return last_.Judge(IsRegularFile(path) && ::unlink(path.c_str()) == 0);
    }

    bool RenameFile(const std::string& from, const std::string& to) override { return last_.Judge(Rename(from, to)); }

    FileHandlePtr OpenForReading(const std::string& path) override { return last_.Judge(OpenWith(path, O_RDONLY)); }
    FileHandlePtr Create(const std::string& path) override {
        return last_.Judge(OpenWith(path, O_RDWR | O_CREAT | O_TRUNC));
    }

    bool MayWrite(const std::string& path) override {
        errno = ENOENT;
        return last_.Judge(!path.empty() && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0);
    }

    std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override {
        return last_.Judge(TemporaryBeside(path));
    }

    bool CopyPermissions(const std::string& model, const std::string& file) override {
        if (!CopyOwnerAndMode(model, file)) return last_.Judge(false);
        std::string refused;
        if (!CopyExtendedAttributes(model, file, refused)) {
            return last_.Explain(false, "its extended attribute " + refused + " cannot be kept (" +
                                            std::generic_category().message(errno) + ")");
        }
        return last_.Judge(true);
    }

    bool GiveNewFilePermissions(const std::string& model, const std::string& file) override {
        struct stat info {};
        const bool copied = !model.empty() && ::stat(model.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        const mode_t bits = copied ? info.st_mode & 0777 : 0666;
        return last_.Judge(::chmod(file.c_str(), bits & ~CurrentUmask()) == 0);
    }

    FileHandlePtr OpenForWritingOnly(const std::string& path) override {
        errno = ENOENT;
        if (path.empty()) return last_.Judge(FileHandlePtr{});
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return last_.Judge(FileHandlePtr{});
        struct stat info {};
        // Only what is no file is written so; a file that came under the name meanwhile is not
        // overwritten in place.
        if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
            const int error = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
            ::close(fd);
            errno = error;
            return last_.Judge(FileHandlePtr{});
        }
        return last_.Judge(FileHandlePtr{std::make_unique<PosixFile>(fd)});
    }

    std::optional<FileStamp> StampOf(const std::string& path) override {
        errno = ENOENT;
        struct stat info {};
        if (path.empty() || ::stat(path.c_str(), &info) != 0) return last_.Judge(std::optional<FileStamp>{});
        return last_.Judge(std::optional{StampFrom(info)});
    }

    std::vector<std::string> NamesBeginning(const std::string& folder, const std::string& prefix) override {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!dir) return names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.starts_with(prefix)) names.emplace_back(name);
        }
        ::closedir(dir);
        return names;
    }

    bool IsOtherThanFile(const std::string& path) override {
        struct stat info {};
        return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    }

    bool ReplaceFile(const std::string& from, const std::string& to) override {
        errno = ENOENT;
        if (from.empty() || to.empty()) return last_.Judge(false);
        return last_.Judge(Replacing(to, [&] { return ::rename(from.c_str(), to.c_str()) == 0; }));
    }

    bool LinkOrMove(const std::string& path, const std::string& to) override {
        errno = ENOENT;
        if (path.empty() || to.empty()) return last_.Judge(false);
        bool unsupported = false;
        return last_.Judge(Replacing(to, [&] {
            return LinkReplacing(path, to, unsupported) || (unsupported && ::rename(path.c_str(), to.c_str()) == 0);
        }));
    }

    bool FlushFiles(const std::vector<std::string>& paths) override { return last_.Judge(FlushEach(paths)); }

    bool FlushFolders(const std::vector<std::string>& paths) override {
        std::set<std::string> folders;
        for (const auto& path : paths) folders.insert(FolderOf(path));
        for (const auto& folder : folders) {
            if (!SyncFolderOf(folder)) return last_.Judge(false);
        }
        return last_.Judge(true);
    }

    std::optional<std::string> ResolveLink(const std::string& path) override {
        std::string current = path;
        for (int hop = 0; hop < 40; ++hop) {
            struct stat info {};
            if (current.empty() || ::lstat(current.c_str(), &info) != 0) {
                // A name that stands for nothing is a new file; a link to nothing is not
                // written through (it could make a file where the user did not look).
                if (hop == 0 || errno != ENOENT) return last_.Judge(std::optional{current});
                return last_.Explain(std::optional<std::string>{}, "a link that leads to no file");
            }
            if (!S_ISLNK(info.st_mode)) return last_.Judge(std::optional{current});
            if (!MayFollow(current, info)) {
                errno = EPERM;
                return last_.Explain(std::optional<std::string>{},
                                     "a link in a shared folder, made by another user; not followed");
            }
            std::array<char, PATH_MAX> buffer{};
            const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
            if (length <= 0) return last_.Judge(std::optional{current});
            const std::string target(buffer.data(), static_cast<std::size_t>(length));
            current = target.front() == '/' ? target : FolderOf(current) + target;
        }
        errno = ELOOP;
        return last_.Judge(std::optional<std::string>{});
    }

    bool SameFile(const std::string& a, const std::string& b) override {
        struct stat first {}, second {};
        if (a.empty() || b.empty() || ::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) {
            return false;
        }
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }

    std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) override {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!dir) return names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.empty() || name[0] == '.' || !HasExtension(name, extension)) continue;
            // The folder's own listing says so for a file that is no link; a link is followed.
            const bool regular = entry->d_type == DT_REG || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                                             IsRegularFile(folder + name));
            if (regular) names.push_back(name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    bool WriteFileAtomically(const std::string& path, const std::string& content) override {
        return last_.Judge(WriteWhole(path, content));
    }

    std::string CurrentDirectory() override {
        std::array<char, PATH_MAX> buffer{};
        if (!::getcwd(buffer.data(), buffer.size())) return {};
        return buffer.data();
    }

    std::string FailureReason() const override { return last_.Reason(); }

private:
    static bool Rename(const std::string& from, const std::string& to) {
        errno = ENOENT;
        if (from.empty() || to.empty()) return false;
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolderOf(to);
            return true;
        }
        if (errno == EXDEV) return MoveAcrossFileSystems(from, to);
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without RENAME_NOREPLACE: a hard link never replaces either.
        if (::link(from.c_str(), to.c_str()) != 0) return errno == EXDEV && MoveAcrossFileSystems(from, to);
        return ::unlink(from.c_str()) == 0;
    }

    static std::optional<TemporaryFile> TemporaryBeside(const std::string& path) {
        errno = ENOENT;
        if (path.empty()) return std::nullopt;
        // mkostemps makes the file exclusively, with the mode 0600.
        const std::string suffix = kTemporarySuffix;
        std::string name = FolderOf(path) + kTemporaryPrefix + "XXXXXX" + suffix;
        const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        return TemporaryFile{std::make_unique<PosixFile>(fd), name};
    }

    static bool WriteWhole(const std::string& path, const std::string& content) {
        // A read-only file stays as it is, as it would on Windows (root included).
        struct stat existing {};
        if (::stat(path.c_str(), &existing) == 0 && (!S_ISREG(existing.st_mode) || (existing.st_mode & S_IWUSR) == 0)) {
            errno = EACCES;
            return false;
        }
        const std::string temporary = path + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        bool written = false;
        {
            PosixFile file(fd);
            written = file.WriteExact(content.data(), content.size()) && file.Sync();
        }
        if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            errno = error;
            return false;
        }
        SyncFolderOf(path);
        return true;
    }

    // Runs an action that may take the last name of the file at path, leaving that file to
    // the closer; the action's errno stays.
    template <typename Action>
    bool Replacing(const std::string& path, Action action) {
        const int replaced = OpenLastNameOf(path);
        const bool done = action();
        const int error = errno;
        if (replaced >= 0) closer_.Close(replaced);
        errno = error;
        return done;
    }

    LastError last_;
    ReplacedFileCloser closer_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeSystemFileSystem() { return std::make_unique<PosixFileSystem>(); }

FileHandlePtr StandardInput() { return std::make_unique<PosixFile>(STDIN_FILENO, FileKind::Stream); }

FileHandlePtr StandardOutput() { return std::make_unique<PosixFile>(STDOUT_FILENO, FileKind::Stream); }

std::string RunningProgramFolder() {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return "./";
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    return path.substr(0, path.find_last_of('/') + 1);
}

bool FolderIsWritable(const std::string& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool CreateFolders(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const auto slash = trimmed.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !CreateFolders(trimmed.substr(0, slash))) return false;
    // Another process may create it at the same moment; then it exists, which is all we need.
    if (::mkdir(trimmed.c_str(), 0700) == 0 || errno == EEXIST) {
        return ::stat(trimmed.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return false;
}

}  // namespace vkt
