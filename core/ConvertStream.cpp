#include "ConvertStream.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "kernels/KernelSets.h"

namespace vkt {
namespace {

enum class UnitOrder { LowByteFirst, HighByteFirst };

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
                                 const ConversionMaps& maps, std::uint8_t defaultChar,
                                 const kernels::KernelSet& kernels, Buffers& buffers, ProgressSink& progress) {
    std::uint64_t remaining = 0;
    const auto order = ReadByteOrderMark(source, size, remaining);
    if (!order) return StreamOutcome::ReadFailed;
    // A last byte without a partner is dropped.
    const auto lookup =
        kernels::MakeReverseLookup(maps.UnicodeMap, maps.ByteMap, defaultChar, *order == UnitOrder::HighByteFirst);
    const Direction direction{kUnicodeBlockSize, 1, 2, buffers.Units.get(), buffers.Bytes.get()};
    const auto translate = [&](std::size_t length) {
        kernels.TranslateFromUnits(lookup, direction.Input, length / 2, direction.Output);
    };
    return ConvertRuns(source, destination, remaining, direction, translate, progress);
}

StreamOutcome ConvertToUnicode(FileHandle& source, FileHandle& destination, std::uint64_t size,
                               const ConversionMaps& maps, const kernels::KernelSet& kernels, Buffers& buffers,
                               ProgressSink& progress) {
    static constexpr std::array<std::uint8_t, 2> kByteOrderMark{0xFF, 0xFE};
    if (!destination.WriteExact(kByteOrderMark.data(), kByteOrderMark.size())) return StreamOutcome::WriteFailed;
    const auto lookup = kernels::MakeUnitLookup(maps.UnicodeMap);
    const Direction direction{kByteBlockSize, 2, 1, buffers.Bytes.get(), buffers.Units.get()};
    const auto translate = [&](std::size_t length) {
        kernels.TranslateToUnits(lookup, direction.Input, length, direction.Output);
    };
    return ConvertRuns(source, destination, size, direction, translate, progress);
}

StreamOutcome ConvertBytes(FileHandle& source, FileHandle& destination, std::uint64_t size,
                           const ConversionMaps& maps, const kernels::KernelSet& kernels, Buffers& buffers,
                           ProgressSink& progress) {
    const auto lookup = kernels::MakeByteLookup(maps.ByteMap);
    const Direction direction{kByteBlockSize, 1, 1, buffers.Bytes.get(), buffers.Bytes.get()};
    const auto translate = [&](std::size_t length) {
        kernels.TranslateBytes(lookup, direction.Input, length, direction.Output);
    };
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
    const kernels::KernelSet& kernels = kernels::BestKernelSet();
    StreamOutcome outcome = StreamOutcome::Completed;
    switch (direction) {
    case ConversionDirection::ByteToByte:
        outcome = ConvertBytes(source, destination, *size, maps, kernels, buffers, progress);
        break;
    case ConversionDirection::ByteToUnicode:
        outcome = ConvertToUnicode(source, destination, *size, maps, kernels, buffers, progress);
        break;
    case ConversionDirection::UnicodeToByte:
        outcome = ConvertFromUnicode(source, destination, *size, maps, defaultChar, kernels, buffers, progress);
        break;
    }
    // A source that changed its size meanwhile was not converted whole.
    if (outcome == StreamOutcome::Completed && source.Size() != size) return StreamOutcome::ReadFailed;
    return outcome;
}

}  // namespace vkt
