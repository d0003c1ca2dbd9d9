// Reads the text files of the program folder line by line: a line ends at CR, at CR LF (one
// line end) or at a lone LF, so that a table saved by any editor reads the same; the character
// 26 or the physical end ends the file, and only the first 255 characters of a line count.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/FileSystem.h"

namespace vkt {

inline constexpr std::size_t kMaxLineLength = 255;

class LineReader {
public:
    explicit LineReader(FileHandle& file) : file_(file) {}

    // The next line, or nullopt at the end of the file (or at the first read error).
    std::optional<std::string> Next();
    // The same, without a copy: the text stays valid until the next call.
    std::optional<std::string_view> NextView();

private:
    // The next byte, or -1 at the end.
    int PeekByte();
    // A line that goes on beyond the buffered bytes, gathered in line_.
    std::string_view GatherLine();

    FileHandle& file_;
    std::array<unsigned char, 16384> buffer_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    // The last line ended with CR at the end of the buffered bytes: an LF that follows
    // belongs to it.
    bool lineFeedMayFollow_ = false;
    std::string line_;
};

// The first line of a file by the same rules; empty when the file cannot be read.
std::string ReadFirstLine(FileSystem& files, const std::string& path);

}  // namespace vkt
