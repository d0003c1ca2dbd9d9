// The command line's detection: which of the tables folder's character sets a file is in, as
// --detect reports it and as -f auto chooses it.
#pragma once

#include <optional>
#include <string>

#include "data/Catalogue.h"
#include "detection/Detection.h"
#include "charsets/DataFolders.h"
#include "io/FileSystem.h"
#include "cli/Utf8Flaws.h"

namespace vkt {

// The detector of the catalogue's sets, made once for all the files of a run: it reads every
// table of the catalogue.
CharSetDetector CatalogueDetector(FileSystem& files, const DataFolders& folders, const Catalogue& catalogue);

// The detector's sets ranked for the file's first bytes, each named by its catalogue entry;
// nullopt when the file cannot be read.
std::optional<Detection> DetectFileCharSet(const CharSetDetector& detector, FileSystem& files, const std::string& path);

// The name the command line gives a catalogue entry: UNICODE, UTF-8, or the table's file name
// without ".tab".
std::string CommandLineSetName(const std::string& entry);

// --detect's lines for one file: "FILE: WHAT", then one line per set, the best first:
// a rank (sets that read the file alike share one), a tab, the name, a tab, the score.
std::string DetectionReport(const std::string& path, const Detection& detection);

// The line ends of the file's detection sample as the best set reads it ("CR LF", "LF",
// "CR", "mixed"); empty when it has none.
std::string SampleLineEnds(FileSystem& files, const std::string& path, const Detection& detection);

struct AutoChoice {
    std::optional<std::string> Entry;  // the set to convert from; nullopt: the file is not converted
    std::string Message;               // for standard error, always
    bool TooClose = false;             // with strict, the best two readings were too close to call
    bool Mend = false;                 // UTF-8 with ill-formed bytes: converted even into UTF-8
};

// What -f auto goes by besides the detection.
struct AutoContext {
    std::string DestinationEntry;
    bool Strict = false;
    bool ChangeAsked = false;  // --bom, --no-bom or --eol: the same set on both sides is no copy
    Utf8Flaws Flaws;           // of the file, when UTF-8 reads it best
};

// -f auto: the best set, unless the file is not text, or (with strict) the best reading is not
// clearly ahead of a different one. The message names the sets that read the file as the best
// one does. A file that is empty or ASCII only needs no set: it is copied unchanged (the
// destination set is taken as the source's) unless the destination is UNICODE, which reads it
// as UTF-8; so is a file that the destination set reads as well as the best. UTF-8 with
// ill-formed bytes is named so and converted, into UTF-8 as well, by the rule of -f UTF-8.
AutoChoice ChooseAutoSet(const std::string& path, const Detection& detection, const AutoContext& context);

}  // namespace vkt
