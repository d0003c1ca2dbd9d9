#include "conversion/SourceTranscoders.h"

#include "text/Unicode.h"

namespace vkt {
namespace {

using kernels::KernelResult;

// The codes of an 8-bit source that give a replacement in this direction: those the maps mark,
// and towards UTF-8 those whose unit is a lone surrogate.
kernels::CodeFlags ReplacedCodes(const ConversionMaps& maps) {
    kernels::CodeFlags flags{};
    for (std::size_t code = 0; code < 256; ++code) {
        flags[code] = maps.Replaced[code] != CodeReplacement::None;
        if (maps.Direction == ConversionDirection::ByteToUtf8 && text::IsSurrogate(maps.UnicodeMap[code])) {
            flags[code] = true;
        }
    }
    return flags;
}

// Every code is translated by a table of its own direction; a scan of the source's codes
// then finds the replaced ones and says what the first stood for.
class ByteSourceTranscoder : public Transcoder {
public:
    ByteSourceTranscoder(const ConversionMaps& maps, Shape shape)
        : Transcoder(shape), units_(maps.UnicodeMap), replaced_(maps.Replaced),
          flags_(kernels::MakeByteLookup(kernels::FlagBytes(ReplacedCodes(maps)))) {}

    KernelResult Convert(const std::uint8_t* in, std::size_t length, bool, std::uint8_t* out) final {
        const std::size_t written = Translate(in, length, out);
        KernelResult result = Described(kernels::ScanFlaggedBytes(Kernels(), flags_, in, length), in);
        result.Read = length;
        result.Written = written;
        return result;
    }

    ReadCharacter ReadAt(const std::uint8_t* in, std::size_t, bool) const final {
        ReadCharacter read{1, 1, 0, {}};
        if (replaced_[in[0]] == CodeReplacement::None) return read;
        read.Replaced = 1;
        read.What = StandsFor(in[0]);
        return read;
    }

    std::size_t WrittenFor(const std::uint8_t*, std::size_t offset) const final { return offset; }

protected:
    // Writes the translation of length codes and returns its size.
    virtual std::size_t Translate(const std::uint8_t* in, std::size_t length, std::uint8_t* out) = 0;

private:
    KernelResult Described(KernelResult scan, const std::uint8_t* in) const {
        if (scan.First == kernels::kNone) return scan;
        const ReplacedCharacter first = StandsFor(in[scan.First]);
        scan.FirstKind = first.Kind;
        scan.FirstValue = first.Value;
        return scan;
    }

    // What a flagged code is named by: a code the table leaves out by itself, a character by its
    // unit (towards UTF-8 a surrogate unit is ill-formed).
    ReplacedCharacter StandsFor(std::uint8_t code) const {
        const std::uint16_t unit = units_[code];
        if (replaced_[code] == CodeReplacement::LeftOut) return {ReplacedKind::Undefined, code};
        if (text::IsSurrogate(unit)) return {ReplacedKind::IllFormed, unit};
        return {ReplacedKind::Unmapped, unit};
    }

    std::array<std::uint16_t, 256> units_;  // what each code stands for, to name the first replaced
    std::array<CodeReplacement, 256> replaced_;
    kernels::ByteLookup flags_;             // the codes that stand for a replacement
};

class ByteToByte final : public ByteSourceTranscoder {
public:
    explicit ByteToByte(const ConversionMaps& maps)
        : ByteSourceTranscoder(maps, {kByteBlockSize, 1, kByteBlockSize, {}}),
          bytes_(kernels::MakeByteLookup(maps.ByteMap)) {}

private:
    std::size_t Translate(const std::uint8_t* in, std::size_t length, std::uint8_t* out) override {
        Kernels().TranslateBytes(bytes_, in, length, out);
        return length;
    }

    kernels::ByteLookup bytes_;
};

class ByteToUnicode final : public ByteSourceTranscoder {
public:
    explicit ByteToUnicode(const ConversionMaps& maps)
        : ByteSourceTranscoder(maps, {kByteBlockSize, 2, 2 * kByteBlockSize, kUtf16Mark}),
          lookup_(kernels::MakeUnitLookup(maps.UnicodeMap)) {}

private:
    std::size_t Translate(const std::uint8_t* in, std::size_t length, std::uint8_t* out) override {
        Kernels().TranslateToUnits(lookup_, in, length, out);
        return 2 * length;
    }

    kernels::UnitLookup lookup_;
};

// The UTF-8 form of each code's unit; a surrogate unit has EF BF BD.
kernels::Utf8Table Utf8FormsOf(const ConversionMaps& maps) {
    kernels::Utf8Table table{};
    for (std::size_t code = 0; code < 256; ++code) {
        table.Length[code] = static_cast<std::uint8_t>(text::PutUtf8(table.Bytes[code].data(), maps.UnicodeMap[code]));
    }
    return table;
}

class ByteToUtf8 final : public ByteSourceTranscoder {
public:
    explicit ByteToUtf8(const ConversionMaps& maps)
        : ByteSourceTranscoder(maps, {kByteBlockSize, 3, 0, {}}), forms_(Utf8FormsOf(maps)),
          lookup_(kernels::MakeUtf8Lookup(forms_)) {}

private:
    std::size_t Translate(const std::uint8_t* in, std::size_t length, std::uint8_t* out) override {
        return kernels::TranslateToUtf8(Kernels(), lookup_, in, length, out, forms_);
    }

    kernels::Utf8Table forms_;
    kernels::Utf8Lookup lookup_;
};

}  // namespace

std::unique_ptr<Transcoder> MakeByteSourceTranscoder(const ConversionMaps& maps) {
    switch (maps.Direction) {
    case ConversionDirection::ByteToUnicode: return std::make_unique<ByteToUnicode>(maps);
    case ConversionDirection::ByteToUtf8: return std::make_unique<ByteToUtf8>(maps);
    default: return std::make_unique<ByteToByte>(maps);
    }
}

}  // namespace vkt
