// How one direction turns a buffer of source text into destination text. Each direction has a
// transcoder of its own that prepares, from the conversion maps, the tables its kernels read
// and owns them for the conversion; the stream only reads, hands over and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "charsets/ConversionMaps.h"
#include "kernels/KernelSets.h"
#include "kernels/UnicodeKernels.h"

namespace vkt {

inline constexpr std::size_t kByteBlockSize = 16384;
inline constexpr std::size_t kUnicodeBlockSize = 32768;

inline constexpr std::string_view kUtf16Mark = "\xFF\xFE";
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// One character of the source as a transcoder towards an 8-bit table reads it, and what it
// writes for it.
struct ReadCharacter {
    std::size_t Length = 0;    // source bytes; 0 for a sequence that the text cuts
    std::size_t Written = 0;   // destination bytes (two for a surrogate pair, none for an odd last byte)
    std::size_t Replaced = 0;  // how many replacements the conversion counts for it
    ReplacedCharacter What;    // for a replaced one; an Unmapped one's Value is its character
};

class Transcoder {
public:
    // The block the progress counts in, and what a buffer of source text may become.
    struct Shape {
        std::size_t BlockSize = kByteBlockSize;
        std::size_t OutputPerByte = 1;        // at most, rounded up
        std::size_t FixedOutputPerBlock = 0;  // when every block gives the same output, else 0
        std::string_view Mark;                // written before the first output
    };

    explicit Transcoder(Shape shape) : shape_(shape) {}
    virtual ~Transcoder() = default;
    Transcoder(const Transcoder&) = delete;
    Transcoder& operator=(const Transcoder&) = delete;

    const Shape& Layout() const { return shape_; }
    void SetMark(std::string_view mark) { shape_.Mark = mark; }

    // Converts what it can of in[0, length) into out, which has room for OutputPerByte bytes a
    // byte and a few more. Without atEnd a sequence that the buffer cuts is left unread, for
    // the next buffer; with it every byte is read.
    virtual kernels::KernelResult Convert(const std::uint8_t* in, std::size_t length, bool atEnd,
                                          std::uint8_t* out) = 0;

    // Towards an 8-bit table: the character at the start of in[0, length), read as Convert reads it.
    virtual ReadCharacter ReadAt(const std::uint8_t* in, std::size_t length, bool atEnd) const;
    // Towards an 8-bit table: the destination bytes that Convert writes for in[0, offset), text
    // without a replacement.
    virtual std::size_t WrittenFor(const std::uint8_t* in, std::size_t offset) const;

protected:
    const kernels::KernelSet& Kernels() const { return kernels_; }

private:
    Shape shape_;
    const kernels::KernelSet& kernels_ = kernels::BestKernelSet();
};

// The transcoder of the maps' direction. order is how a UTF-16 source lies; UTF-8 output
// begins with its mark when writeUtf8Mark is set.
std::unique_ptr<Transcoder> MakeTranscoder(const ConversionMaps& maps, kernels::UnitOrder order, bool writeUtf8Mark);

}  // namespace vkt
