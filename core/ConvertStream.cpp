#include "ConvertStream.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace vkt {
namespace {

enum class UnitOrder { LowByteFirst, HighByteFirst };

// The two fixed buffers of one call.
struct Buffers {
    std::vector<std::uint8_t> Bytes = std::vector<std::uint8_t>(kByteBlockSize);
    std::vector<std::uint8_t> Units = std::vector<std::uint8_t>(kUnicodeBlockSize);
};

// Steps through the planned byte count of the source: a read never asks for more than
// the block, nor for more than is left.
class BlockPlan {
public:
    BlockPlan(std::uint64_t remaining, std::size_t blockSize) : remaining_(remaining), blockSize_(blockSize) {}
    bool HasMore() const { return remaining_ > 0; }
    std::size_t NextLength() const { return static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, blockSize_)); }
    void Done(ProgressSink& progress) {
        progress.AdvanceProgress(blockSize_);
        remaining_ -= NextLength();
    }

private:
    std::uint64_t remaining_;
    std::size_t blockSize_;
};

StreamOutcome ConvertBytes(FileHandle& source, FileHandle& destination, BlockPlan plan, const ConversionMaps& maps,
                           Buffers& buffers, ProgressSink& progress) {
    std::uint8_t* bytes = buffers.Bytes.data();
    while (plan.HasMore()) {
        const std::size_t length = plan.NextLength();
        if (!source.ReadExact(bytes, length)) return StreamOutcome::ReadFailed;
        for (std::size_t k = 0; k < length; ++k) bytes[k] = maps.ByteMap[bytes[k]];
        if (!destination.WriteExact(bytes, length)) return StreamOutcome::WriteFailed;
        plan.Done(progress);
    }
    return StreamOutcome::Completed;
}

StreamOutcome ConvertToUnicode(FileHandle& source, FileHandle& destination, BlockPlan plan,
                               const ConversionMaps& maps, Buffers& buffers, ProgressSink& progress) {
    static constexpr std::array<std::uint8_t, 2> kByteOrderMark{0xFF, 0xFE};
    if (!destination.WriteExact(kByteOrderMark.data(), kByteOrderMark.size())) return StreamOutcome::WriteFailed;
    const std::uint8_t* bytes = buffers.Bytes.data();
    std::uint8_t* units = buffers.Units.data();
    while (plan.HasMore()) {
        const std::size_t length = plan.NextLength();
        if (!source.ReadExact(buffers.Bytes.data(), length)) return StreamOutcome::ReadFailed;
        for (std::size_t k = 0; k < length; ++k) {
            const std::uint16_t unit = maps.UnicodeMap[bytes[k]];
            units[2 * k] = static_cast<std::uint8_t>(unit & 0xFF);
            units[2 * k + 1] = static_cast<std::uint8_t>(unit >> 8);
        }
        if (!destination.WriteExact(units, 2 * length)) return StreamOutcome::WriteFailed;
        plan.Done(progress);
    }
    return StreamOutcome::Completed;
}

// One byte for each of the 65536 units: for a unit held by entries 1 to 255 of UnicodeMap
// the ByteMap entry of the lowest of them, DefaultChar for any other unit.
std::unique_ptr<std::array<std::uint8_t, 65536>> BuildReverseIndex(const ConversionMaps& maps,
                                                                   std::uint8_t defaultChar) {
    auto index = std::make_unique<std::array<std::uint8_t, 65536>>();
    index->fill(defaultChar);
    for (std::size_t j = 255; j >= 1; --j) (*index)[maps.UnicodeMap[j]] = maps.ByteMap[j];
    return index;
}

StreamOutcome ConvertFromUnicode(FileHandle& source, FileHandle& destination, BlockPlan plan, UnitOrder order,
                                 const ConversionMaps& maps, std::uint8_t defaultChar, Buffers& buffers,
                                 ProgressSink& progress) {
    const auto reverse = BuildReverseIndex(maps, defaultChar);
    const std::uint8_t* units = buffers.Units.data();
    std::uint8_t* bytes = buffers.Bytes.data();
    const std::size_t low = order == UnitOrder::LowByteFirst ? 0 : 1;
    const std::size_t high = 1 - low;
    while (plan.HasMore()) {
        const std::size_t length = plan.NextLength();
        if (!source.ReadExact(buffers.Units.data(), length)) return StreamOutcome::ReadFailed;
        const std::size_t unitCount = length / 2;  // a last byte without a partner is dropped
        for (std::size_t i = 0; i < unitCount; ++i) {
            const auto unit = static_cast<std::uint16_t>(units[2 * i + low] | (units[2 * i + high] << 8));
            bytes[i] = (*reverse)[unit];
        }
        if (!destination.WriteExact(bytes, unitCount)) return StreamOutcome::WriteFailed;
        plan.Done(progress);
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

StreamOutcome ConvertBlocks(FileHandle& source, FileHandle& destination, ConversionDirection direction,
                            std::uint64_t size, const ConversionMaps& maps, std::uint8_t defaultChar,
                            ProgressSink& progress) {
    Buffers buffers;
    switch (direction) {
    case ConversionDirection::ByteToByte:
        return ConvertBytes(source, destination, BlockPlan(size, kByteBlockSize), maps, buffers, progress);
    case ConversionDirection::ByteToUnicode:
        return ConvertToUnicode(source, destination, BlockPlan(size, kByteBlockSize), maps, buffers, progress);
    case ConversionDirection::UnicodeToByte: {
        std::uint64_t remaining = 0;
        const auto order = ReadByteOrderMark(source, size, remaining);
        if (!order) return StreamOutcome::ReadFailed;
        return ConvertFromUnicode(source, destination, BlockPlan(remaining, kUnicodeBlockSize), *order, maps,
                                  defaultChar, buffers, progress);
    }
    }
    return StreamOutcome::ReadFailed;
}

}  // namespace

StreamOutcome ConvertStream(FileHandle& source, FileHandle& destination, ConversionDirection direction,
                            const ConversionMaps& maps, std::uint8_t defaultChar, ProgressSink& progress) {
    const auto size = source.Size();
    if (!size) return StreamOutcome::ReadFailed;
    progress.SetProgressMax(*size);
    if (*size == 0) return StreamOutcome::Completed;
    const StreamOutcome outcome = ConvertBlocks(source, destination, direction, *size, maps, defaultChar, progress);
    if (outcome == StreamOutcome::Completed && !source.AtEnd()) return StreamOutcome::ReadFailed;
    return outcome;
}

}  // namespace vkt
