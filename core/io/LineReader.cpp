#include "io/LineReader.h"

#include <algorithm>

namespace vkt {
namespace {
constexpr int kEndOfFileMark = 26;
constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
}  // namespace

int LineReader::PeekByte() {
    if (ended_) return -1;
    if (position_ == filled_) {
        const auto got = file_.ReadSome(buffer_.data(), buffer_.size());
        if (!got || *got == 0) {
            ended_ = true;
            return -1;
        }
        filled_ = *got;
        position_ = 0;
    }
    const int byte = buffer_[position_];
    if (byte == kEndOfFileMark) {
        ended_ = true;
        return -1;
    }
    return byte;
}

int LineReader::NextByte() {
    const int byte = PeekByte();
    if (byte >= 0) ++position_;
    return byte;
}

// Takes the buffered bytes up to the line's end in one piece rather than byte by byte.
std::optional<std::string> LineReader::Next() {
    if (PeekByte() < 0) return std::nullopt;
    std::string line;
    while (PeekByte() >= 0) {
        const unsigned char* begin = buffer_.data() + position_;
        const unsigned char* end = buffer_.data() + filled_;
        const unsigned char* stop = std::find_if(begin, end, [](unsigned char c) {
            return c == kCarriageReturn || c == kLineFeed || c == kEndOfFileMark;
        });
        const auto length = static_cast<std::size_t>(stop - begin);
        line.append(begin, begin + std::min(length, kMaxLineLength - std::min(line.size(), kMaxLineLength)));
        position_ += length;
        if (stop == end) continue;
        if (*stop == kEndOfFileMark) break;  // PeekByte ends the file there
        ++position_;
        if (*stop == kCarriageReturn && PeekByte() == kLineFeed) ++position_;
        break;
    }
    return line;
}

std::string ReadFirstLine(FileSystem& files, const std::string& path) {
    auto file = files.OpenForReading(path);
    if (!file) return {};
    LineReader reader(*file);
    return reader.Next().value_or(std::string{});
}

}  // namespace vkt
