// Win32 implementation of the file-system layer: the W functions only, names UTF-8 inside
// and UTF-16 at each call.
#include "FileSystem.h"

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

#include "WideText.h"

namespace vkt {
namespace {

// The most that one ReadFile or WriteFile call is asked for.
constexpr std::size_t kMaxTransfer = 1u << 30;

class Win32File final : public FileHandle {
public:
    explicit Win32File(HANDLE handle) : handle_(handle) {}
    ~Win32File() override { ::CloseHandle(handle_); }
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    std::optional<std::uint64_t> Size() override {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(handle_, &size) || size.QuadPart < 0) return std::nullopt;
        return static_cast<std::uint64_t>(size.QuadPart);
    }

    bool Seek(std::uint64_t offset) override {
        if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        return ::SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN) != 0;
    }

    std::optional<std::size_t> ReadSome(void* buffer, std::size_t count) override {
        DWORD got = 0;
        if (!::ReadFile(handle_, buffer, static_cast<DWORD>(std::min(count, kMaxTransfer)), &got, nullptr)) {
            return std::nullopt;
        }
        return got;
    }

    std::optional<std::size_t> WriteSome(const void* buffer, std::size_t count) override {
        DWORD put = 0;
        if (!::WriteFile(handle_, buffer, static_cast<DWORD>(std::min(count, kMaxTransfer)), &put, nullptr) ||
            put == 0) {
            return std::nullopt;
        }
        return put;
    }

    bool Sync() override { return ::FlushFileBuffers(handle_) != 0; }

    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_;
};

// Every file the program opens is shared for reading and writing with other programs.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::unique_ptr<Win32File> OpenWith(const std::string& path, DWORD access, DWORD disposition,
                                    DWORD share = kShareReadWrite) {
    if (path.empty()) return nullptr;
    const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, disposition,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32File>(handle);
}

std::optional<DWORD> AttributesOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
}

bool IsFileAttributes(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0; }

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

NamedObject Inspect(const std::string& path) {
    NamedObject found;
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
    return found;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) { return Inspect(path).Identity; }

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
        ::DeleteFileW(wideSpare.c_str());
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

class Win32FileSystem final : public FileSystem {
public:
    bool FileExists(const std::string& path) override { return Inspect(path).IsFile; }

    bool DeleteFile(const std::string& path) override {
        return FileExists(path) && ::DeleteFileW(WideFromUtf8(path).c_str()) != 0;
    }

    bool RenameFile(const std::string& from, const std::string& to) override {
        if (from.empty() || to.empty()) return false;
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the new name exists; between
        // two volumes it copies, and WRITE_THROUGH flushes the copy before the original goes.
        return ::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                             MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) != 0;
    }

    FileHandlePtr OpenForReading(const std::string& path) override {
        return OpenWith(path, GENERIC_READ, OPEN_EXISTING);
    }
    FileHandlePtr Create(const std::string& path) override {
        return OpenWith(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    }

    bool MayWrite(const std::string& path) override {
        const auto attributes = AttributesOf(path);
        if (!attributes || (*attributes & FILE_ATTRIBUTE_READONLY)) return false;
        return OpenWith(path, GENERIC_WRITE, OPEN_EXISTING, kShareReadWrite | FILE_SHARE_DELETE) != nullptr;
    }

    std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override {
        if (path.empty()) return std::nullopt;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TemporaryNameBeside(path);
            // CREATE_NEW fails when the name exists: the file is this run's alone.
            const HANDLE handle = ::CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                               kShareReadWrite | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                               FILE_ATTRIBUTE_HIDDEN, nullptr);
            if (handle != INVALID_HANDLE_VALUE) return TemporaryFile{std::make_unique<Win32File>(handle), name};
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::nullopt;
        }
        return std::nullopt;
    }

    bool CopyPermissions(const std::string& model, const std::string& file) override {
        // The attributes (read-only, hidden, system, archive); this also unhides the temporary
        // file. Access rights come from the folder, as for every new file there.
        const auto attributes = AttributesOf(model);
        constexpr DWORD kCopied =
            FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
        if (!attributes) return false;
        const DWORD copied = *attributes & kCopied;
        return ::SetFileAttributesW(WideFromUtf8(file).c_str(), copied == 0 ? FILE_ATTRIBUTE_NORMAL : copied) != 0;
    }

    bool ReplaceFile(const std::string& from, const std::string& to) override {
        return !from.empty() && !to.empty() && MoveReplacing(from, to);
    }

    bool LinkOrMove(const std::string& path, const std::string& to) override {
        if (path.empty() || to.empty()) return false;
        bool unsupported = false;
        return LinkReplacing(path, to, unsupported) || (unsupported && MoveReplacing(path, to));
    }

    std::string ResolveLink(const std::string& path) override {
        const auto attributes = AttributesOf(path);
        if (!attributes || !(*attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
        const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return path;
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
        const auto existing = AttributesOf(path);
        if (existing && (!IsFileAttributes(*existing) || (*existing & FILE_ATTRIBUTE_READONLY))) return false;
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
            ::DeleteFileW(wideTemporary.c_str());
            return false;
        }
        return true;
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
};

}  // namespace

std::unique_ptr<FileSystem> MakeSystemFileSystem() { return std::make_unique<Win32FileSystem>(); }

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

}  // namespace vkt
