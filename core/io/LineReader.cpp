/*
 * Splits a file into lines from a fixed buffer that PeekByte refills only once all its bytes are
 * used. NextView returns a view straight into the buffer when the line end or the end-of-file mark
 * is already there, and otherwise hands over to GatherLine, which joins the pieces in line_. Both
 * move position_ past the whole line even when the returned text is cut, and lineFeedMayFollow_
 * carries an undecided CR LF pair over to the next call.
 */
#include "io/LineReader.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vkt {
namespace {
constexpr int kEndOfFileMark = 26;
constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
}  // namespace

int LineReader::PeekByte() {
    // Once set, ended_ stays set, so nothing is read after a failed read, an empty read or the
    // mark.
    if (ended_) return -1;
    // The refill overwrites buffer_, so it must not happen while a view into it is still needed.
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

namespace {

#ifdef __SSE2__
// The first CR, LF or end-of-file mark among 16 bytes, or 16.
int LineEndIn16(const unsigned char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i found = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCarriageReturn)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kLineFeed))),
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kEndOfFileMark)));
    const int mask = _mm_movemask_epi8(found);
    // Bit n of the mask stands for byte n, so the lowest set bit is the first match: "ab" CR LF
    // gives 12, and so 2. Zero is tested first because __builtin_ctz is undefined for it.
    return mask == 0 ? 16 : __builtin_ctz(static_cast<unsigned>(mask));
}
#endif

bool EndsLine(unsigned char c) { return c == kCarriageReturn || c == kLineFeed || c == kEndOfFileMark; }

// The first CR, LF or end-of-file mark in [at, end), or end; many bytes at a time where the
// processor allows, since most lines of the program folder's files are long.
const unsigned char* LineEnd(const unsigned char* at, const unsigned char* end) {
#ifdef __SSE2__
    while (end - at >= 16) {
        const int found = LineEndIn16(at);
        if (found < 16) return at + found;
        at += 16;
    }
#endif
    while (at < end && !EndsLine(*at)) ++at;
    return at;
}

}  // namespace

std::optional<std::string> LineReader::Next() {
    const auto line = NextView();
    if (!line) return std::nullopt;
    return std::string(*line);
}

std::optional<std::string_view> LineReader::NextView() {
    // Settled before the line's start is taken, since this peek may refill the buffer. Without it,
    // a CR LF split across two refills would yield an extra empty line.
    if (lineFeedMayFollow_) {
        lineFeedMayFollow_ = false;
        if (PeekByte() == kLineFeed) ++position_;
    }
    if (PeekByte() < 0) return std::nullopt;
    const unsigned char* begin = buffer_.data() + position_;
    const unsigned char* stop = LineEnd(begin, buffer_.data() + filled_);
    // No line end is buffered, and the next refill would overwrite this beginning, so it has to be
    // copied.
    if (stop == buffer_.data() + filled_) return GatherLine();
    const auto length = static_cast<std::size_t>(stop - begin);
    position_ += length;
    // The mark is left unconsumed, so the next call meets it and returns nullopt.
    if (*stop != kEndOfFileMark) {
        ++position_;
        if (*stop == kCarriageReturn) {
            if (position_ == filled_) lineFeedMayFollow_ = true;
            else if (buffer_[position_] == kLineFeed) ++position_;
        }
    }
    // Only the view is cut: of 300 characters 255 are returned, and the next call still starts
    // after the line end.
    return std::string_view(reinterpret_cast<const char*>(begin), std::min(length, kMaxLineLength));
}

std::string_view LineReader::GatherLine() {
    line_.clear();
    while (PeekByte() >= 0) {
        const unsigned char* begin = buffer_.data() + position_;
        const unsigned char* end = buffer_.data() + filled_;
        const unsigned char* stop = LineEnd(begin, end);
        const auto length = static_cast<std::size_t>(stop - begin);
        // With 200 characters gathered and a piece of 100, 55 are appended; later pieces add
        // nothing but are still skipped.
        line_.append(begin, begin + std::min(length, kMaxLineLength - std::min(line_.size(), kMaxLineLength)));
        position_ += length;
        // Now position_ equals filled_, so PeekByte refills; if nothing is left, the loop ends and
        // the unterminated last line is returned.
        if (stop == end) continue;
        if (*stop == kEndOfFileMark) break;  // PeekByte ends the file there
        ++position_;
        if (*stop == kCarriageReturn) lineFeedMayFollow_ = true;
        break;
    }
    return line_;
}

std::string ReadFirstLine(FileSystem& files, const std::string& path) {
    auto file = files.OpenForReading(path);
    if (!file) return {};
    LineReader reader(*file);
    // An empty file and an empty first line also give an empty string.
    return reader.Next().value_or(std::string{});
}

}  // namespace vkt
