#include "cli/Utf8Flaws.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "conversion/TextPosition.h"
#include "conversion/Transcoder.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

constexpr std::size_t kBlock = 1 << 16;

class FlawCounter {
public:
    FlawCounter() : position_(TextForm::Utf8, kernels::UnitOrder::LowByteFirst) {}

    // The bytes that a sequence cut by the end of in waits for the next block with: returned.
    std::size_t Take(const std::uint8_t* in, std::size_t length, bool atEnd) {
        std::size_t at = 0;
        while (at < length) {
            const text::Utf8Step step = text::ReadUtf8(in + at, length - at, atEnd);
            if (step.Length == 0) break;
            if (!step.WellFormed) Note(in, at, step.Length);
            at += step.Length;
        }
        if (flaws_.Bytes == 0) position_.Advance(in, at);
        return length - at;
    }

    const Utf8Flaws& Flaws() const { return flaws_; }

private:
    void Note(const std::uint8_t* in, std::size_t at, std::size_t length) {
        if (flaws_.Bytes == 0) {
            position_.Advance(in, at);
            flaws_.Line = position_.Line();
            flaws_.Column = position_.Column();
        }
        flaws_.Bytes += length;
    }

    TextPosition position_;
    Utf8Flaws flaws_;
};

}  // namespace

std::optional<Utf8Flaws> FindUtf8Flaws(FileHandle& file, std::uint64_t limit) {
    std::vector<std::uint8_t> buffer(kBlock + 4);
    FlawCounter counter;
    std::size_t carried = 0;
    std::uint64_t read = 0;
    bool first = true;
    for (;;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, limit - read));
        const ReadCount got = file.ReadUpTo(buffer.data() + carried, wanted);
        if (got.Failed) return std::nullopt;
        read += got.Got;
        // At the limit a sequence may be cut that the file goes on with: it is not counted.
        const bool atEnd = got.Got < wanted;
        const bool stop = atEnd || read == limit;
        std::size_t start = 0;
        // The mark is no text: the conversion counts lines and columns after it.
        if (first && carried + got.Got >= kUtf8Mark.size() &&
            std::string_view(reinterpret_cast<const char*>(buffer.data()), kUtf8Mark.size()) == kUtf8Mark) {
            start = kUtf8Mark.size();
        }
        first = false;
        const std::size_t length = carried + got.Got - start;
        carried = counter.Take(buffer.data() + start, length, atEnd);
        if (stop) break;
        std::copy(buffer.data() + start + length - carried, buffer.data() + start + length, buffer.data());
    }
    return counter.Flaws();
}

}  // namespace vkt
