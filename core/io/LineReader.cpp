#include "io/LineReader.h"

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

std::optional<std::string> LineReader::Next() {
    if (PeekByte() < 0) return std::nullopt;
    std::string line;
    for (int byte = NextByte(); byte >= 0; byte = NextByte()) {
        if (byte == kCarriageReturn) {
            if (PeekByte() == kLineFeed) NextByte();
            break;
        }
        if (byte == kLineFeed) break;
        if (line.size() < kMaxLineLength) line.push_back(static_cast<char>(byte));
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
