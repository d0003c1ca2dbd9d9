/*
 * Repeats single reads and writes, which may move fewer bytes than asked, until the count is
 * reached, the file ends or an error comes.
 */
#include <array>

#include "io/FileSystem.h"

namespace vkt {

ReadCount FileHandle::ReadUpTo(void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    ReadCount read;
    while (read.Got < count) {
        const auto got = ReadSome(bytes + read.Got, count - read.Got);
        // Stays false at the end of the file; after an error, Got still counts the bytes read
        // before it.
        read.Failed = !got;
        if (!got || *got == 0) break;
        read.Got += *got;
    }
    return read;
}

std::size_t FileHandle::WriteUpTo(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const auto put = WriteSome(bytes + done, count - done);
        // Zero bytes written stops too, or the loop would never end.
        if (!put || *put == 0) break;
        done += *put;
    }
    return done;
}

std::optional<std::string> ReadWholeFile(FileSystem& files, const std::string& path) {
    auto file = files.OpenForReading(path);
    if (!file) return std::nullopt;
    std::string content;
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const auto got = file->ReadSome(buffer.data(), buffer.size());
        // The part already read is dropped, while an empty file gives an empty string.
        if (!got) return std::nullopt;
        if (*got == 0) return content;
        content.append(buffer.data(), *got);
    }
}

}  // namespace vkt
