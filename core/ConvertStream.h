// Converts the whole content of an open source file into a freshly created destination,
// block by block, through the conversion maps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "CharSet.h"
#include "ConversionHost.h"
#include "ConversionMaps.h"
#include "FileSystem.h"

namespace vkt {

enum class StreamOutcome { Completed, ReadFailed, WriteFailed };

inline constexpr std::size_t kByteBlockSize = 16384;
inline constexpr std::size_t kUnicodeBlockSize = 32768;

// The source's read position must be at its start. "UNICODE" text is read after a
// byte-order mark FF FE (little-endian) or FE FF (big-endian), or from byte 0
// little-endian when it has none; it is written as FF FE and little-endian units.
// A source whose size changes while it is converted ends the conversion as ReadFailed, so
// that no output that lacks some of its text ever replaces it.
StreamOutcome ConvertStream(FileHandle& source, FileHandle& destination, ConversionDirection direction,
                            const ConversionMaps& maps, std::uint8_t defaultChar, ProgressSink& progress);

}  // namespace vkt
