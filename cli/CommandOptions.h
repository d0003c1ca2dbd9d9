// What the command line asks for, as the option parser leaves it.
#pragma once

#include <string>
#include <vector>

#include "conversion/ConversionRequest.h"

namespace vkt {

struct CommandOptions {
    std::string From;
    std::string To;
    std::vector<std::string> Names;  // SOURCE [DESTINATION], or the sources of a batch; "-" a standard stream
    std::string Output;              // -o: the DESTINATION
    std::string TablesDir;
    std::string OutputDir;
    std::string DefaultChar = "?";
    std::string BackupWord;           // --backup=CONTROL as given; empty for -b and --backup
    BackupControl Backups = BackupControl::Simple;
    std::string SuffixWord;           // --suffix=SUFFIX (-S) as given
    std::string BackupSuffix = kDefaultBackupSuffix;  // the one chosen
    bool Backup = false;
    bool InPlace = false;
    bool Propose = false;
    bool KeepUnmapped = false;
    bool Utf8Mark = false;  // --bom
    bool NoMark = false;    // --no-bom
    std::string LineEnds;   // --eol: lf, crlf or cr; empty: line ends stay
    bool Transliterate = false;  // --translit: a fallback text for a character the output set lacks
    bool Drop = false;           // //IGNORE: what cannot be written in an output code table is left out
    bool Overwrite = false;
    bool Quiet = false;
    bool Verbose = false;
    bool List = false;
    bool Version = false;
    bool Detect = false;  // rank the sets for every name instead of converting
    bool Strict = false;  // no file with replaced characters; -f auto refuses a detection too close to call
    bool Check = false;   // report on each named code table instead of converting
    bool Force = false;   // convert without checking that the source reads as text in the set named
    bool Repair = false;  // undo the mis-readings that made the text before converting it

    // One of -b, -i, -d: every name is a source.
    bool IsBatch() const { return Backup || InPlace || !OutputDir.empty(); }
};

}  // namespace vkt
