#include "ConvertStream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>

namespace vkt {
namespace {

enum class UnitOrder { LowByteFirst, HighByteFirst };

// The translation kernels. Each reads its table from a local copy, so that stores into the
// buffers cannot be taken for changes of the table, and stores eight results at a time.
void TranslateBytes(std::uint8_t* bytes, std::size_t length, const std::array<std::uint8_t, 256>& map) {
    const std::array<std::uint8_t, 256> table = map;
    std::size_t k = 0;
    for (; k + 8 <= length; k += 8) {
        std::array<std::uint8_t, 8> eight{};
        for (std::size_t i = 0; i < 8; ++i) eight[i] = table[bytes[k + i]];
        std::memcpy(bytes + k, eight.data(), 8);
    }
    for (; k < length; ++k) bytes[k] = table[bytes[k]];
}

// Units are written low byte first: the table holds each unit as the two bytes it has on disk.
void TranslateToUnits(const std::uint8_t* bytes, std::size_t length, std::uint8_t* units,
                      const std::array<std::uint16_t, 256>& map) {
    std::array<std::uint16_t, 256> table{};
    for (std::size_t b = 0; b < 256; ++b) {
        const std::array<std::uint8_t, 2> onDisk{static_cast<std::uint8_t>(map[b] & 0xFF),
                                                 static_cast<std::uint8_t>(map[b] >> 8)};
        std::memcpy(&table[b], onDisk.data(), 2);
    }
    std::size_t k = 0;
    for (; k + 4 <= length; k += 4) {
        const std::array<std::uint16_t, 4> four{table[bytes[k]], table[bytes[k + 1]], table[bytes[k + 2]],
                                                table[bytes[k + 3]]};
        std::memcpy(units + 2 * k, four.data(), 8);
    }
    for (; k < length; ++k) std::memcpy(units + 2 * k, &table[bytes[k]], 2);
}

using ReverseIndex = std::array<std::uint8_t, 65536>;

// One byte for each of the 65536 units: for a unit held by entries 1 to 255 of UnicodeMap
// the ByteMap entry of the lowest of them, DefaultChar for any other unit.
std::unique_ptr<ReverseIndex> BuildReverseIndex(const ConversionMaps& maps, std::uint8_t defaultChar) {
    auto index = std::make_unique<ReverseIndex>();
    index->fill(defaultChar);
    for (std::size_t j = 255; j >= 1; --j) (*index)[maps.UnicodeMap[j]] = maps.ByteMap[j];
    return index;
}

template <UnitOrder order>
std::uint16_t UnitAt(const std::uint8_t* units, std::size_t i) {
    std::uint16_t unit = 0;
    std::memcpy(&unit, units + 2 * i, 2);
    constexpr bool native = (order == UnitOrder::LowByteFirst) == (std::endian::native == std::endian::little);
    if constexpr (!native) unit = static_cast<std::uint16_t>((unit >> 8) | (unit << 8));
    return unit;
}

// A last byte without a partner is dropped.
template <UnitOrder order>
void TranslateFromUnits(const std::uint8_t* units, std::size_t length, std::uint8_t* bytes,
                        const ReverseIndex& reverse) {
    const std::size_t count = length / 2;
    for (std::size_t i = 0; i < count; ++i) bytes[i] = reverse[UnitAt<order>(units, i)];
}

// The shape of one direction: how big its blocks are, where a block is read and where
// its translation is written.
struct Direction {
    std::size_t BlockSize;      // source bytes per block
    std::size_t OutputPerByte;  // output bytes per source byte: OutputPerByte / OutputDivisor
    std::size_t OutputDivisor;
    std::uint8_t* Input;
    std::uint8_t* Output;
};

// Blocks are read, translated and written in runs of kBlocksPerRun, so that a large file
// costs few system calls; each block still counts on its own: the progress advances by one
// block size per block, and after a failure exactly the blocks before it are in the output.
constexpr std::size_t kBlocksPerRun = 16;

// Set up once per call; every byte is read into them before it is used, so they are not cleared.
struct Buffers {
    std::unique_ptr<std::uint8_t[]> Bytes = std::make_unique_for_overwrite<std::uint8_t[]>(kByteBlockSize * kBlocksPerRun);
    std::unique_ptr<std::uint8_t[]> Units = std::make_unique_for_overwrite<std::uint8_t[]>(kUnicodeBlockSize * kBlocksPerRun);
};

template <typename Translate>
StreamOutcome ConvertRuns(FileHandle& source, FileHandle& destination, std::uint64_t remaining,
                          const Direction& direction, Translate translate, ProgressSink& progress) {
    const std::size_t runSize = direction.BlockSize * kBlocksPerRun;
    const auto outputSize = [&](std::size_t inputBytes) {
        return inputBytes * direction.OutputPerByte / direction.OutputDivisor;
    };
    while (remaining > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, runSize));
        const std::size_t got = source.ReadUpTo(direction.Input, wanted);
        // A block that was not read whole is the failed block; the ones before it go on.
        const std::size_t whole = got == wanted ? wanted : got - got % direction.BlockSize;
        translate(whole);
        const std::size_t written = destination.WriteUpTo(direction.Output, outputSize(whole));
        const bool writeFailed = written < outputSize(whole);
        const std::size_t blocksWritten = writeFailed
                                              ? written / outputSize(direction.BlockSize)
                                              : (whole + direction.BlockSize - 1) / direction.BlockSize;
        for (std::size_t b = 0; b < blocksWritten; ++b) progress.AdvanceProgress(direction.BlockSize);
        if (writeFailed) return StreamOutcome::WriteFailed;
        if (whole < wanted) return StreamOutcome::ReadFailed;
        remaining -= wanted;
    }
    return StreamOutcome::Completed;
}

// Reads the byte-order mark of a "UNICODE" source and leaves the read position on the
// first unit: after the mark, or at byte 0 when there is none.
std::optional<UnitOrder> ReadByteOrderMark(FileHandle& source, std::uint64_t size, std::uint64_t& remaining) {
    remaining = size;
    if (size < 2) return UnitOrder::LowByteFirst;
    std::array<std::uint8_t, 2> mark{};
    if (!source.ReadExact(mark.data(), mark.size())) return std::nullopt;
    if (mark[0] == 0xFF && mark[1] == 0xFE) {
        remaining -= 2;
        return UnitOrder::LowByteFirst;
    }
    if (mark[0] == 0xFE && mark[1] == 0xFF) {
        remaining -= 2;
        return UnitOrder::HighByteFirst;
    }
    if (!source.Seek(0)) return std::nullopt;
    return UnitOrder::LowByteFirst;
}

StreamOutcome ConvertFromUnicode(FileHandle& source, FileHandle& destination, std::uint64_t size,
                                 const ConversionMaps& maps, std::uint8_t defaultChar, Buffers& buffers,
                                 ProgressSink& progress) {
    std::uint64_t remaining = 0;
    const auto order = ReadByteOrderMark(source, size, remaining);
    if (!order) return StreamOutcome::ReadFailed;
    const auto reverse = BuildReverseIndex(maps, defaultChar);
    const Direction direction{kUnicodeBlockSize, 1, 2, buffers.Units.get(), buffers.Bytes.get()};
    const auto translate = [&](std::size_t length) {
        if (*order == UnitOrder::LowByteFirst) {
            TranslateFromUnits<UnitOrder::LowByteFirst>(direction.Input, length, direction.Output, *reverse);
        } else {
            TranslateFromUnits<UnitOrder::HighByteFirst>(direction.Input, length, direction.Output, *reverse);
        }
    };
    return ConvertRuns(source, destination, remaining, direction, translate, progress);
}

StreamOutcome ConvertToUnicode(FileHandle& source, FileHandle& destination, std::uint64_t size,
                               const ConversionMaps& maps, Buffers& buffers, ProgressSink& progress) {
    static constexpr std::array<std::uint8_t, 2> kByteOrderMark{0xFF, 0xFE};
    if (!destination.WriteExact(kByteOrderMark.data(), kByteOrderMark.size())) return StreamOutcome::WriteFailed;
    const Direction direction{kByteBlockSize, 2, 1, buffers.Bytes.get(), buffers.Units.get()};
    const auto translate = [&](std::size_t length) {
        TranslateToUnits(direction.Input, length, direction.Output, maps.UnicodeMap);
    };
    return ConvertRuns(source, destination, size, direction, translate, progress);
}

StreamOutcome ConvertBytes(FileHandle& source, FileHandle& destination, std::uint64_t size,
                           const ConversionMaps& maps, Buffers& buffers, ProgressSink& progress) {
    const Direction direction{kByteBlockSize, 1, 1, buffers.Bytes.get(), buffers.Bytes.get()};
    const auto translate = [&](std::size_t length) { TranslateBytes(direction.Input, length, maps.ByteMap); };
    return ConvertRuns(source, destination, size, direction, translate, progress);
}

}  // namespace

StreamOutcome ConvertStream(FileHandle& source, FileHandle& destination, ConversionDirection direction,
                            const ConversionMaps& maps, std::uint8_t defaultChar, ProgressSink& progress) {
    const auto size = source.Size();
    if (!size) return StreamOutcome::ReadFailed;
    progress.SetProgressMax(*size);
    if (*size == 0) return StreamOutcome::Completed;
    Buffers buffers;
    StreamOutcome outcome = StreamOutcome::Completed;
    switch (direction) {
    case ConversionDirection::ByteToByte:
        outcome = ConvertBytes(source, destination, *size, maps, buffers, progress);
        break;
    case ConversionDirection::ByteToUnicode:
        outcome = ConvertToUnicode(source, destination, *size, maps, buffers, progress);
        break;
    case ConversionDirection::UnicodeToByte:
        outcome = ConvertFromUnicode(source, destination, *size, maps, defaultChar, buffers, progress);
        break;
    }
    // A source that changed its size meanwhile was not converted whole.
    if (outcome == StreamOutcome::Completed && source.Size() != size) return StreamOutcome::ReadFailed;
    return outcome;
}

}  // namespace vkt
