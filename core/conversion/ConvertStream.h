// Converts the whole content of an open source into a freshly created destination, block by
// block: a reader of the source's form and a writer of the destination's meet at Unicode
// scalar values, through direct table kernels where the pair has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "charsets/CharSet.h"
#include "conversion/ConversionHost.h"
#include "conversion/Transcoder.h"
#include "charsets/ConversionMaps.h"
#include "io/FileSystem.h"
#include "text/Replacements.h"

namespace vkt {

enum class StreamOutcome { Completed, ReadFailed, WriteFailed };

// The direction and the default character come with the maps.
struct StreamOptions {
    bool WriteUtf8Mark = false;  // begin UTF-8 output with EF BB BF
    // The source's size when it is known: the progress maximum, and the check that the
    // source did not change while it was read. A pipe has none.
    std::optional<std::uint64_t> SourceSize;
};

struct StreamResult {
    StreamOutcome Outcome = StreamOutcome::Completed;
    ReplacementReport Replacements;  // of the text converted, also when the outcome is a failure
};

// The source is read forward from its current position to its end and never sought.
// "UNICODE" text is read after a byte-order mark FF FE (little-endian) or FE FF
// (big-endian), or from its first byte little-endian when it has none; it is written as
// FF FE and little-endian units. UTF-8 text is read after a mark EF BB BF or without one.
// An empty source gives an empty destination, without a mark. A source whose size differs
// from the size given ends the conversion as ReadFailed, so that no output that lacks some
// of its text ever replaces it.
StreamResult ConvertStream(FileHandle& source, FileHandle& destination, const ConversionMaps& maps,
                           const StreamOptions& options, ProgressSink& progress);

}  // namespace vkt
