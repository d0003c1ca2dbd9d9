/*
 * Gathers a file's bytes in chunks of up to 65536 and returns them whole; a failed open or read
 * gives nullopt, an empty file "".
 */
#include <array>

#include "FileSystem.h"

namespace vkt {

std::optional<std::string> ReadWholeFile(FileSystem& files, const std::string& path) {
    auto file = files.OpenForReading(path);
    if (!file) return std::nullopt;
    std::string content;
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const auto got = file->ReadSome(buffer.data(), buffer.size());
        if (!got) return std::nullopt;
        if (*got == 0) return content;
        content.append(buffer.data(), *got);
    }
}

}  // namespace vkt
