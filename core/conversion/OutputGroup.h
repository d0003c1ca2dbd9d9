// Outputs that are complete in their temporary files and take their places together: the
// disk is flushed once for the whole group before the first of them replaces a file, and
// each folder once after the last, so that a folder of small files costs about as much as a
// copy while no file is ever replaced by an output that is not on the disk yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/RunConversion.h"

namespace vkt {

// A completed output, waiting in its temporary file.
struct PendingOutput {
    ConversionMode Mode = ConversionMode::SeparateFile;
    std::string Temporary;
    std::string Target;         // the file the output replaces or becomes
    std::string Backup;         // KeepBackup: where the original goes
    std::string SourceName;     // named by the replacement question
    std::string OutputName;     // named when the output cannot be put in place
    bool ReplacesAFile = true;  // a file stands under Target: it gets that file's permissions
    std::uint64_t Size = 0;
    // In place: the source as it was read; Target must still be that, unchanged, when the
    // output replaces it. Its handle holds the source's lock until then.
    std::optional<FileStamp> SourceStamp;
    std::shared_ptr<FileHandle> SourceLock;
};

class OutputGroup {
public:
    // At most maxFiles outputs, and no more once they hold maxBytes.
    OutputGroup(std::size_t maxFiles, std::uint64_t maxBytes) : maxFiles_(maxFiles), maxBytes_(maxBytes) {}

    void Add(PendingOutput output);
    bool Full() const { return outputs_.size() >= maxFiles_ || bytes_ >= maxBytes_; }
    std::size_t Count() const { return outputs_.size(); }

    // Flushes every output, gives each its permissions, puts each in place (the original
    // becoming its backup first) and flushes their folders; the group is empty afterwards.
    // The end of each output in the order they were added; each end but Completed has shown
    // its message, and its temporary file is gone.
    std::vector<RunEnd> PutInPlace(const ConversionServices& services);

private:
    RunEnd PutOneInPlace(const PendingOutput& output, const ConversionServices& services);

    std::size_t maxFiles_;
    std::uint64_t maxBytes_;
    std::uint64_t bytes_ = 0;
    std::vector<PendingOutput> outputs_;
};

}  // namespace vkt
