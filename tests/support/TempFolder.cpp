/*
 * Makes a uniquely named temporary folder, deletes it with its contents on destruction, and reads
 * and writes whole files in binary. The members build a full path by appending the name to path_,
 * which is why both constructors end it with a separator, and hand the work to free functions that
 * take any path. Paths go through FsPath on their way to std::filesystem.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace vkt::test {

#ifdef _WIN32
TempFolder::TempFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto folder = base / ("vkt-test-" + std::to_string(random()));
        // False means that the name is taken, so another number is tried; other errors throw at
        // once.
        if (std::filesystem::create_directory(folder)) {
            path_ = Utf8Path(folder) + "\\";
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}
#else
TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vkt-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable buffer that ends in a null.
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    path_ = std::string(buffer.data()) + "/";
}
#endif

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Comes first, as a folder without its owner's rights could not be emptied. Errors are dropped
    // because a destructor must not throw.
    std::filesystem::permissions(FsPath(path_), std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(FsPath(path_), ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const { WriteWholeFile(Path(name), bytes); }

std::optional<std::string> TempFolder::Read(const std::string& name) const { return ReadWholeFile(Path(name)); }

bool TempFolder::Exists(const std::string& name) const { return std::filesystem::exists(FsPath(Path(name))); }

std::filesystem::path FsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::error_code error;
    const auto name = FsPath(path);
    // A missing name or a folder gives no value, which differs from the empty string of an empty
    // file.
    if (!std::filesystem::is_regular_file(name, error)) return std::nullopt;
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(name, error)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Keeps just the bytes really read, in case they are fewer than the size asked for.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Covers a failed open too, since writing to such a stream leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace vkt::test
