// Converts the whole content of an open source into a freshly created destination, block by
// block: a reader of the source's form and a writer of the destination's meet at Unicode
// scalar values, through direct table kernels where the pair has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "charsets/CharSet.h"
#include "conversion/ConversionHost.h"
#include "conversion/LineEnds.h"
#include "conversion/Transcoder.h"
#include "charsets/ConversionMaps.h"
#include "io/FileSystem.h"
#include "text/Replacements.h"

namespace vkt {

enum class [[nodiscard]] StreamOutcome {
    Completed,
    ReadFailed,
    WriteFailed,
    SourceChanged,  // the source's size at the end differs from its size at the start
};

// The direction and the default character come with the maps.
struct StreamOptions {
    bool WriteUtf8Mark = false;  // begin UTF-8 output with EF BB BF, UTF-16BE output with FE FF
    bool OmitMark = false;       // write UNICODE output without its mark FF FE
    bool SourceBigEndian = false;       // a UTF-16 source is UTF-16BE: read high byte first
    bool DestinationBigEndian = false;  // UTF-16 output is UTF-16BE: written high byte first
    // The source's size when it is known: the progress maximum, and the check that the
    // source did not change its size while it was read. A pipe has none.
    std::optional<std::uint64_t> SourceSize;
    // Every line end of the output written so (CR LF, a lone CR and a lone LF of the source
    // are each one line end); without it line ends stay as they are.
    std::optional<LineEnd> LineEnds;
    // Towards an 8-bit table, a character the table lacks is written as its fallback text
    // from the maps where there is one; the report then tallies the characters.
    bool Transliterate = false;
    // Towards an 8-bit table, what would be written as the default character (a character
    // the table lacks and has no fallback text for, a code the source's table leaves out,
    // ill-formed bytes) is left out instead; the report counts it as dropped.
    bool DropUnwritable = false;
};

struct [[nodiscard]] StreamResult {
    StreamOutcome Outcome = StreamOutcome::Completed;
    ReplacementReport Replacements;  // of the text converted, also when the outcome is a failure
    bool UnmarkedBigEndian = false;  // a UNICODE source without a mark was read big-endian
};

// The source is read forward from its current position to its end and never sought.
// "UNICODE" text is read after a byte-order mark FF FE (little-endian) or FE FF
// (big-endian); without a mark it is read big-endian when its zero bytes say so, else
// little-endian. It is written as FF FE and little-endian units. "UTF-16BE" text is read
// big-endian after a mark FE FF or without one, and written big-endian without a mark. UTF-8 text is read after a mark EF BB BF or without one.
// An empty source gives an empty destination, without a mark. The source is read to its end
// whatever its size says (a file of /proc has none, one of /sys a page): a source whose size
// at the end differs from the size given ends the conversion as SourceChanged, so that no
// output that lacks some of its text ever replaces it.
StreamResult ConvertStream(FileHandle& source, FileHandle& destination, const ConversionMaps& maps,
                           const StreamOptions& options, ProgressSink& progress);

}  // namespace vkt
