// The room conversion/ carries one conversion from the request to the final message: the
// request and how its output reaches its place, the run with its messages and host, the
// stream that converts block by block, a transcoder per direction that prepares and owns the
// tables its kernels read, and the place of the first replaced character. It imports charsets/, kernels/, text/ and io/.
// This header is one press of Convert, from the checks to the final message.
#pragma once

#include <functional>
#include <string>

#include "conversion/ConversionHost.h"
#include "charsets/ConversionMaps.h"
#include "conversion/ConversionRequest.h"
#include "conversion/LineEnds.h"
#include "conversion/SourceGuard.h"
#include "io/FileSystem.h"
#include "conversion/MessageTexts.h"
#include "text/Replacements.h"

namespace vkt {

// How a run ended; each end but Completed has shown its message.
enum class [[nodiscard]] RunEnd {
    Completed,           // the converted text is in place
    EqualCharSets,
    SourceMissing,
    MapsFailed,
    OverwriteDeclined,
    BackupDeleteFailed,
    BackupRenameFailed,  // also when the source cannot become the backup after the stream
    SourceOpenFailed,
    SourceNotWritable,   // in place: the source can be read, but the user may not replace it
    CreateFailed,
    ReadFailed,
    WriteFailed,
    NotPutInPlace,       // converted, but the user cancelled replacing the source
    GuardDeclined,       // the source reads as text in another set, and the user cancelled
    SourceChanged,       // in place: the source was written or replaced while it was converted
    SourceBusy,          // in place: another run converts the source at this moment
    NotRegularFile,      // in place: the source is a pipe or a device
    ReplacementsRefused, // characters were replaced and the settings refuse that: the output
                         // is removed and the source stays as it was; no message is shown
};

struct ConversionSettings {
    MapOptions Maps;             // DefaultChar and how unmapped codes are handled
    bool WriteUtf8Mark = false;  // begin UTF-8 output with EF BB BF, UTF-16BE output with FE FF
    bool OmitMark = false;       // write UNICODE output without its mark FF FE
    std::optional<LineEnd> LineEnds;  // every line end of the output written so
    bool RefuseReplacements = false;  // a text with any replaced (or dropped) character is not kept
    bool DropUnwritable = false;      // see StreamOptions::DropUnwritable
    // In the two in-place modes, a source that reads as text in another set than the one
    // chosen is converted only when the user answers the question with OK; null: no check.
    SourceGuard* Guard = nullptr;
    // The completion box's second line after a text with replaced characters: "%1" stands
    // for their count, "%2" and "%3" for the line and column of the first, "%4" for what it
    // was. Empty: the box has no second line.
    std::string ReplacedCharactersLine;
};

struct [[nodiscard]] RunResult {
    RunEnd End = RunEnd::Completed;
    ReplacementReport Replacements;  // of the text converted, when the run got that far
    bool UnmarkedBigEndian = false;  // a UNICODE source without a mark was read big-endian
};

// What the run works with; the caller owns all of it.
struct ConversionServices {
    FileSystem& Files;
    ConversionHost& Host;
    const MessageTexts& Texts;
};

ConversionMode ChooseConversionMode(const ConversionRequest& request, FileSystem& files);

RunResult RunConversion(const ConversionRequest& request, const ConversionSettings& settings,
                        const ConversionServices& services);

class OutputGroup;

// The same, but a completed output that is to take the place of a file waits in group, to be
// put in place with the others by OutputGroup::PutInPlace; the run's end is then Completed.
RunResult RunConversion(const ConversionRequest& request, const ConversionSettings& settings,
                        const ConversionServices& services, OutputGroup& group);

// The stream from the opened source into an output, named outputName in its messages; its
// end, whose message it has shown.
using OutputWriter =
    std::function<RunEnd(FileHandle& source, FileHandle& output, const std::string& outputName)>;

// A separate file written by write as a conversion writes its own: a pipe, a device or standard
// output directly; a file, after the question when one exists, into a temporary file beside
// it that takes its place only when complete and flushed, with the permissions a converted
// output gets. A completed output waits in group; without one it is put in place at once.
// Each end but Completed has shown its message.
RunEnd WriteSeparateFile(const std::string& sourceName, const std::string& destinationName, const OutputWriter& write,
                         const ConversionServices& services, OutputGroup* group);

}  // namespace vkt
