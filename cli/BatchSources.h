// The sources of a batch, looked at together before any is converted: a file is known by its
// device and its index on it, not by the name it was given, so that a file named twice (a
// link and its target, "a.txt" and "./a.txt") is converted once, and no source is lost under
// another source's backup.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandOptions.h"
#include "conversion/ConversionRequest.h"
#include "io/FileSystem.h"

namespace vkt {

enum class SourceVerdict {
    Convert,
    NamedAgain,        // an earlier source of the batch is this file: converted once, there
    BackupOfAnother,   // this file is where another source's original would be kept
    BackupIsASource,   // this source's original would be kept in place of another source
    NotARegularFile,   // in place: a pipe or a device
};

struct SourceCheck {
    SourceVerdict Verdict = SourceVerdict::Convert;
    std::string Other;  // the other source named by the verdict
};

struct BatchShape {
    bool InPlace = false;  // -b or -i
    bool Backups = false;  // -b
    BackupControl Control = BackupControl::Simple;
    std::string Suffix = kDefaultBackupSuffix;
};

BatchShape BatchShapeOf(const CommandOptions& options);

// One verdict for each source, in order.
std::vector<SourceCheck> CheckBatchSources(const std::vector<std::string>& sources, const BatchShape& shape,
                                           FileSystem& files);

// The line that says why a source is not converted (or where it was); empty for Convert.
std::string VerdictMessage(const SourceCheck& check);

// Whether a source is not converted at all for its verdict: the run's exit status then says so.
bool VerdictFails(const SourceCheck& check);

}  // namespace vkt
