// Win32 implementation of the file-system layer: the W functions only, names UTF-8 inside
// and UTF-16 at each call.
#include "io/FileSystem.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> maps these names to their W forms; here they are our own members.
#undef DeleteFile
#undef ReplaceFile

#include <algorithm>
#include <random>
#include <system_error>

#include "io/WideText.h"

namespace vkt {
namespace {

// The most that one ReadFile or WriteFile call is asked for.
constexpr std::size_t kMaxTransfer = 1u << 30;

// Our own error codes (the customer bit of Win32 codes) for what Windows reports as a
// denied access: the name is a folder, or something other than a file on a disk.
constexpr DWORD kIsAFolder = (1u << 29) | 1u;
constexpr DWORD kNotAFile = (1u << 29) | 2u;
constexpr DWORD kNotSeekable = (1u << 29) | 3u;  // a standard stream

// The common errors are told in the C library's words, the words of the Linux program, so
// that a message reads alike on both systems; any other in the system's own words.
std::error_code ErrorCodeOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return {};
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return std::make_error_code(std::errc::permission_denied);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::make_error_code(std::errc::no_space_on_device);
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::make_error_code(std::errc::file_exists);
        case kIsAFolder:
            return std::make_error_code(std::errc::is_a_directory);
        case kNotAFile:
            return std::make_error_code(std::errc::invalid_argument);
        case kNotSeekable:
            return std::make_error_code(std::errc::invalid_seek);
        default:
            return {static_cast<int>(error), std::system_category()};
    }
}

// The outcome of the last operation of a file or of the file system, taken from
// GetLastError right after a failed call. Each object keeps its own.
class LastError {
public:
    template <typename Result>
    Result Judge(Result result) {
        error_ = static_cast<bool>(result) ? std::error_code{} : ErrorCodeOf(::GetLastError());
        return result;
    }
    std::string Reason() const { return error_ ? error_.message() : std::string{}; }
    bool HeldOpen() const {
        return error_ == std::error_code(ERROR_SHARING_VIOLATION, std::system_category()) ||
               error_ == std::error_code(ERROR_LOCK_VIOLATION, std::system_category());
    }

private:
    std::error_code error_;
};

// Runs a clean-up after a failure without losing the failure's error code.
template <typename CleanUp>
void KeepingLastError(CleanUp cleanUp) {
    const DWORD error = ::GetLastError();
    cleanUp();
    ::SetLastError(error);
}

// A file opened by name, or one of the process's standard streams, which is only read or
// written forward: it is never sized, sought, flushed to the disk or closed here.
enum class FileKind { Named, Stream };

std::optional<FileStamp> StampOfHandle(HANDLE handle);

class Win32File final : public FileHandle {
public:
    explicit Win32File(HANDLE handle, FileKind kind = FileKind::Named) : handle_(handle), kind_(kind) {}
    ~Win32File() override {
        EndReading();
        if (lock_ != nullptr) {
            ::ReleaseSemaphore(lock_, 1, nullptr);
            ::CloseHandle(lock_);
        }
    }
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    std::optional<std::uint64_t> Size() override {
        ::SetLastError(kNotSeekable);
        if (kind_ == FileKind::Stream) return last_.Judge(std::optional<std::uint64_t>{});
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(handle_, &size) || size.QuadPart < 0) return last_.Judge(std::optional<std::uint64_t>{});
        return last_.Judge(std::optional{static_cast<std::uint64_t>(size.QuadPart)});
    }

    bool Seek(std::uint64_t offset) override {
        ::SetLastError(kind_ == FileKind::Stream ? kNotSeekable : ERROR_NEGATIVE_SEEK);
        if (kind_ == FileKind::Stream || offset > static_cast<std::uint64_t>(INT64_MAX)) return last_.Judge(false);
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        return last_.Judge(::SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN) != 0);
    }

    std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) override {
        DWORD got = 0;
        if (!::ReadFile(handle_, buffer, static_cast<DWORD>(std::min(count, kMaxTransfer)), &got, nullptr)) {
            // A pipe whose writer has closed its end reports that instead of an end of file.
            if (kind_ == FileKind::Stream && ::GetLastError() == ERROR_BROKEN_PIPE) {
                return last_.Judge(std::optional<std::size_t>{0});
            }
            return last_.Judge(std::optional<std::size_t>{});
        }
        return last_.Judge(std::optional<std::size_t>{got});
    }

    std::optional<std::size_t> WriteSome(const void* buffer, std::size_t count) override {
        DWORD put = 0;
        if (!::WriteFile(handle_, buffer, static_cast<DWORD>(std::min(count, kMaxTransfer)), &put, nullptr)) {
            return last_.Judge(std::optional<std::size_t>{});
        }
        if (put == 0) {
            ::SetLastError(ERROR_SUCCESS);  // nothing written, and no reason given
            return last_.Judge(std::optional<std::size_t>{});
        }
        return last_.Judge(std::optional<std::size_t>{put});
    }

    bool Sync() override { return last_.Judge(kind_ == FileKind::Stream || ::FlushFileBuffers(handle_) != 0); }

    std::optional<FileStamp> Stamp() override;
    LockResult LockForConverting() override;
    void EndReading() override {
        if (kind_ != FileKind::Named || handle_ == INVALID_HANDLE_VALUE) return;
        ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

    std::string FailureReason() const override { return last_.Reason(); }

private:
    HANDLE handle_;
    FileKind kind_;
    HANDLE lock_ = nullptr;
    LastError last_;
};

// Every file the program opens is shared for reading and writing with other programs.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
// A source is also shared for deleting: another run that reads it must not keep the original
// from its backup name.
constexpr DWORD kShareAll = kShareReadWrite | FILE_SHARE_DELETE;

std::optional<DWORD> AttributesOf(const std::string& path) {
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    if (path.empty()) return std::nullopt;
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
}

bool IsFileAttributes(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0; }

// Fails with the last error set; kIsAFolder when the name is a folder.
std::unique_ptr<Win32File> OpenWith(const std::string& path, DWORD access, DWORD disposition,
                                    DWORD share = kShareReadWrite) {
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    if (path.empty()) return nullptr;
    const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, disposition,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        const auto attributes = AttributesOf(path);
        ::SetLastError(attributes && !IsFileAttributes(*attributes) ? kIsAFolder : error);
        return nullptr;
    }
    return std::make_unique<Win32File>(handle);
}

// The volume and the file's number on it; nullopt when the name leads nowhere.
struct FileIdentity {
    DWORD Volume = 0;
    DWORD IndexHigh = 0;
    DWORD IndexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What a name leads to, links followed, found through a handle that asks for no access
// right: this opens even a file that another program holds.
struct NamedObject {
    bool IsFile = false;  // a file on a disk: no folder, no device such as NUL or CON
    std::optional<FileIdentity> Identity;
};

// Leaves the last error set when the name is no file: kIsAFolder for a folder, kNotAFile for
// a device.
NamedObject Inspect(const std::string& path) {
    NamedObject found;
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    if (path.empty()) return found;
    const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return found;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info)) {
        found.IsFile = IsFileAttributes(info.dwFileAttributes);
        found.Identity = FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    }
    ::CloseHandle(handle);
    if (!found.IsFile) ::SetLastError(found.Identity ? kIsAFolder : kNotAFile);
    return found;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) { return Inspect(path).Identity; }

FileStamp StampFrom(const BY_HANDLE_FILE_INFORMATION& info, bool disk) {
    const auto wide = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // FILETIME counts 100 ns steps.
    const std::uint64_t written = wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    return {info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow),
            wide(info.nFileSizeHigh, info.nFileSizeLow), static_cast<std::int64_t>(written * 100), disk && !folder,
            folder};
}

std::optional<FileStamp> StampOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = ::GetFileType(handle) == FILE_TYPE_DISK;
    if (disk && !::GetFileInformationByHandle(handle, &info)) return std::nullopt;
    if (!disk) return FileStamp{0, 0, 0, 0, false, false};
    return StampFrom(info, disk);
}

std::string FolderOf(const std::string& path) {
    const auto separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// Temporary files are hidden and carry a name that no other run can guess.
constexpr const char* kTemporaryPrefix = ".vkt-";
constexpr const char* kTemporarySuffix = ".tmp";

std::string RandomPart() {
    std::random_device random;
    std::string part;
    for (int i = 0; i < 12; ++i) part += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
    return part;
}

std::string TemporaryNameBeside(const std::string& path) {
    return FolderOf(path) + kTemporaryPrefix + RandomPart() + kTemporarySuffix;
}

constexpr DWORD kReplaceInOneStep = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

bool MoveReplacing(const std::string& from, const std::string& to) {
    return ::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), kReplaceInOneStep) != 0;
}

// A second name made under a spare name and then moved over the other, so that the other
// name holds either its old file or this one at every moment.
bool LinkReplacing(const std::string& path, const std::string& to, bool& unsupported) {
    const auto file = IdentityOf(path);
    if (file && file == IdentityOf(to)) return true;
    // A file that another program holds open without letting it be deleted would keep the
    // spare name too: no name of it can be removed then.
    const HANDLE deletable = ::CreateFileW(WideFromUtf8(path).c_str(), DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (deletable == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(deletable);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string spare = TemporaryNameBeside(to);
        const std::wstring wideSpare = WideFromUtf8(spare);
        if (!::CreateHardLinkW(wideSpare.c_str(), WideFromUtf8(path).c_str(), nullptr)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) continue;
            unsupported = error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
            return false;
        }
        if (MoveReplacing(spare, to)) return true;
        KeepingLastError([&] { ::DeleteFileW(wideSpare.c_str()); });
        return false;
    }
    return false;
}

bool HasExtension(const std::wstring& name, const std::wstring& extension) {
    if (name.size() <= extension.size()) return false;
    const std::wstring tail = name.substr(name.size() - extension.size());
    return ::CompareStringOrdinal(tail.c_str(), static_cast<int>(tail.size()), extension.c_str(),
                                  static_cast<int>(extension.size()), TRUE) == CSTR_EQUAL;
}

bool IsListedEntry(const WIN32_FIND_DATAW& entry, const std::wstring& extension) {
    // Dot files count as hidden, as on Linux, beside the files marked hidden.
    if (entry.cFileName[0] == L'.') return false;
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) return false;
    return HasExtension(entry.cFileName, extension);
}

std::optional<FileStamp> Win32File::Stamp() {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return last_.Judge(StampOfHandle(handle_));
}

// A Windows lock of the file itself would end with its handle, which must be closed before
// the output can replace the file: the runs take a semaphore named after the file's volume
// and number instead, which a run's end releases even when the run is killed.
LockResult Win32File::LockForConverting() {
    BY_HANDLE_FILE_INFORMATION info{};
    if (kind_ == FileKind::Stream || lock_ != nullptr || !::GetFileInformationByHandle(handle_, &info)) {
        return LockResult::Unsupported;
    }
    const std::wstring name = L"Local\\vkt-converting-" + std::to_wstring(info.dwVolumeSerialNumber) + L"-" +
                              std::to_wstring(info.nFileIndexHigh) + L"-" + std::to_wstring(info.nFileIndexLow);
    const HANDLE semaphore = ::CreateSemaphoreW(nullptr, 1, 1, name.c_str());
    if (semaphore == nullptr) return LockResult::Unsupported;
    if (::WaitForSingleObject(semaphore, 0) != WAIT_OBJECT_0) {
        ::CloseHandle(semaphore);
        return LockResult::HeldByAnother;
    }
    lock_ = semaphore;
    return LockResult::Locked;
}

// Every operation that can fail leaves its error in last_ through Judge.
class Win32FileSystem final : public FileSystem {
public:
    bool FileExists(const std::string& path) override { return last_.Judge(Inspect(path).IsFile); }

    bool DeleteFile(const std::string& path) override {
        return last_.Judge(Inspect(path).IsFile && ::DeleteFileW(WideFromUtf8(path).c_str()) != 0);
    }

    bool RenameFile(const std::string& from, const std::string& to) override {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        if (from.empty() || to.empty()) return last_.Judge(false);
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the new name exists; between
        // two volumes it copies, and WRITE_THROUGH flushes the copy before the original goes.
        return last_.Judge(::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                                         MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) != 0);
    }

    FileHandlePtr OpenForReading(const std::string& path) override {
        return last_.Judge(FileHandlePtr{OpenWith(path, GENERIC_READ, OPEN_EXISTING, kShareAll)});
    }
    FileHandlePtr Create(const std::string& path) override {
        return last_.Judge(FileHandlePtr{OpenWith(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS)});
    }

    bool MayWrite(const std::string& path) override {
        const auto attributes = AttributesOf(path);
        if (!attributes) return last_.Judge(false);
        if (*attributes & FILE_ATTRIBUTE_READONLY) {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return last_.Judge(false);
        }
        return last_.Judge(OpenWith(path, GENERIC_WRITE, OPEN_EXISTING, kShareAll) != nullptr);
    }

    std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override {
        return last_.Judge(TemporaryBeside(path));
    }

    bool CopyPermissions(const std::string& model, const std::string& file) override {
        // The attributes (read-only, hidden, system, archive); this also unhides the temporary
        // file. Access rights come from the folder, as for every new file there.
        const auto attributes = AttributesOf(model);
        constexpr DWORD kCopied =
            FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
        if (!attributes) return last_.Judge(false);
        const DWORD copied = *attributes & kCopied;
        return last_.Judge(
            ::SetFileAttributesW(WideFromUtf8(file).c_str(), copied == 0 ? FILE_ATTRIBUTE_NORMAL : copied) != 0);
    }

    FileHandlePtr OpenForWritingOnly(const std::string& path) override {
        // A device such as NUL or CON, or a pipe: written as it is, never created or emptied.
        if (Inspect(path).IsFile) {
            ::SetLastError(ERROR_FILE_EXISTS);
            return last_.Judge(FileHandlePtr{});
        }
        return last_.Judge(FileHandlePtr{OpenWith(path, GENERIC_WRITE, OPEN_EXISTING)});
    }

    std::optional<FileStamp> StampOf(const std::string& path) override {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        if (path.empty()) return last_.Judge(std::optional<FileStamp>{});
        const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return last_.Judge(std::optional<FileStamp>{});
        const auto stamp = StampOfHandle(handle);
        ::CloseHandle(handle);
        return last_.Judge(stamp);
    }

    std::vector<std::string> NamesBeginning(const std::string& folder, const std::string& prefix) override {
        std::vector<std::string> names;
        WIN32_FIND_DATAW entry{};
        const HANDLE search = ::FindFirstFileW(WideFromUtf8(folder + "*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::string name = Utf8FromWide(entry.cFileName);
            if (name.starts_with(prefix)) names.push_back(name);
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
        return names;
    }

    bool GiveNewFilePermissions(const std::string&, const std::string& file) override {
        // Access rights come from the folder, as for every new file there; this unhides the
        // temporary file.
        return last_.Judge(::SetFileAttributesW(WideFromUtf8(file).c_str(), FILE_ATTRIBUTE_NORMAL) != 0);
    }

    bool IsOtherThanFile(const std::string& path) override {
        const NamedObject found = Inspect(path);
        return !found.IsFile && (found.Identity || ::GetLastError() == kNotAFile);
    }

    bool ReplaceFile(const std::string& from, const std::string& to) override {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return last_.Judge(!from.empty() && !to.empty() && MoveReplacing(from, to));
    }

    bool LinkOrMove(const std::string& path, const std::string& to) override {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        if (path.empty() || to.empty()) return last_.Judge(false);
        bool unsupported = false;
        return last_.Judge(LinkReplacing(path, to, unsupported) || (unsupported && MoveReplacing(path, to)));
    }

    // Windows flushes one file at a time; a read-only output is flushed before it gets its
    // attributes, so it can still be opened for writing here.
    bool FlushFiles(const std::vector<std::string>& paths) override {
        for (const auto& path : paths) {
            auto file = OpenWith(path, GENERIC_WRITE, OPEN_EXISTING, kShareAll);
            if (!file || !file->Sync()) return last_.Judge(false);
        }
        return last_.Judge(true);
    }

    // Every move into place writes through to the disk already.
    bool FlushFolders(const std::vector<std::string>&) override { return last_.Judge(true); }

    // A link that leads nowhere or in a circle cannot be opened: it is not written through.
    std::optional<std::string> ResolveLink(const std::string& path) override {
        const auto attributes = AttributesOf(path);
        if (!attributes || !(*attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
        const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return last_.Judge(std::optional<std::string>{});
        std::wstring target(MAX_PATH, L'\0');
        DWORD length = ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
        if (length >= target.size()) {
            target.resize(length + 1);
            length = ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
        }
        ::CloseHandle(handle);
        if (length == 0 || length >= target.size()) return path;
        target.resize(length);
        // The final name comes as \\?\C:\...; the ordinary form is the one the user knows.
        const std::wstring_view longNamePrefix = L"\\\\?\\";
        if (target.starts_with(longNamePrefix)) target.erase(0, longNamePrefix.size());
        return Utf8FromWide(target);
    }

    bool SameFile(const std::string& a, const std::string& b) override {
        const auto first = IdentityOf(a);
        return first && first == IdentityOf(b);
    }

    std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) override {
        std::vector<std::string> names;
        const std::wstring wideExtension = WideFromUtf8(extension);
        WIN32_FIND_DATAW entry{};
        const HANDLE search = ::FindFirstFileW(WideFromUtf8(folder + "*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (IsListedEntry(entry, wideExtension)) names.push_back(Utf8FromWide(entry.cFileName));
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
        // By the bytes of the UTF-8 names, as on Linux, so that both list in one order.
        std::sort(names.begin(), names.end());
        return names;
    }

    bool WriteFileAtomically(const std::string& path, const std::string& content) override {
        return last_.Judge(WriteWhole(path, content));
    }

    std::string CurrentDirectory() override {
        const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
        if (size == 0) return {};
        std::wstring buffer(size, L'\0');
        const DWORD length = ::GetCurrentDirectoryW(size, buffer.data());
        if (length == 0 || length >= size) return {};
        buffer.resize(length);
        return Utf8FromWide(buffer);
    }

    std::string FailureReason() const override { return last_.Reason(); }
    bool FailureHeldOpen() const override { return last_.HeldOpen(); }

private:
    static std::optional<TemporaryFile> TemporaryBeside(const std::string& path) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        if (path.empty()) return std::nullopt;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TemporaryNameBeside(path);
            // CREATE_NEW fails when the name exists: the file is this run's alone.
            const HANDLE handle = ::CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                               kShareAll, nullptr, CREATE_NEW,
                                               FILE_ATTRIBUTE_HIDDEN, nullptr);
            if (handle != INVALID_HANDLE_VALUE) return TemporaryFile{std::make_unique<Win32File>(handle), name};
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::nullopt;
        }
        return std::nullopt;
    }

    static bool WriteWhole(const std::string& path, const std::string& content) {
        // A read-only file stays as it is.
        const auto existing = AttributesOf(path);
        if (existing && (!IsFileAttributes(*existing) || (*existing & FILE_ATTRIBUTE_READONLY))) {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        const std::string temporary = path + ".tmp";
        bool written = false;
        if (auto file = OpenWith(temporary, GENERIC_WRITE, CREATE_ALWAYS)) {
            written = file->WriteExact(content.data(), content.size()) && file->Sync();
        } else {
            return false;
        }
        const std::wstring wideTemporary = WideFromUtf8(temporary);
        if (!written || !::MoveFileExW(wideTemporary.c_str(), WideFromUtf8(path).c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            KeepingLastError([&] { ::DeleteFileW(wideTemporary.c_str()); });
            return false;
        }
        return true;
    }

    LastError last_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeSystemFileSystem() { return std::make_unique<Win32FileSystem>(); }

FileHandlePtr StandardInput() { return std::make_unique<Win32File>(::GetStdHandle(STD_INPUT_HANDLE), FileKind::Stream); }

FileHandlePtr StandardOutput() {
    return std::make_unique<Win32File>(::GetStdHandle(STD_OUTPUT_HANDLE), FileKind::Stream);
}

std::string RunningProgramFolder() {
    // GetModuleFileNameW cuts a long path to the buffer without failing: grow until it fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return ".\\";
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::string path = Utf8FromWide(buffer);
    return path.substr(0, path.find_last_of("\\/") + 1);
}

bool FolderIsWritable(const std::string& folder) {
    // The folder's access list decides; trying is the one sure test. The file goes with its handle.
    const std::string inside = folder.ends_with('\\') || folder.ends_with('/') ? folder : folder + '\\';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const HANDLE handle = ::CreateFileW(WideFromUtf8(TemporaryNameBeside(inside)).c_str(), GENERIC_WRITE, 0,
                                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                           nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

bool CreateFolders(const std::string& folder) {
    if (const auto attributes = AttributesOf(folder)) return !IsFileAttributes(*attributes);
    std::string trimmed = folder;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
    const auto separator = trimmed.find_last_of("\\/");
    if (separator != std::string::npos && separator > 0 && !CreateFolders(trimmed.substr(0, separator + 1))) {
        return false;
    }
    // Another process may create it at the same moment; then it exists, which is all we need.
    if (::CreateDirectoryW(WideFromUtf8(trimmed).c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        const auto made = AttributesOf(trimmed);
        return made && !IsFileAttributes(*made);
    }
    return false;
}

}  // namespace vkt
