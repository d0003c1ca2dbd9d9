/*
 * Copies a file byte for byte along the same writing path as a converted output. CopyUnchanged
 * first turns away a missing source and leaves alone two names that lead to one file. It then
 * hands WriteSeparateFile a callback that runs CopyContent on the opened handles, and only
 * RunEnd::Completed counts as success.
 */
#include "cli/CopyUnchanged.h"

#include <array>

#include "conversion/ConversionMessages.h"
#include "conversion/FailureSubject.h"
#include "conversion/RunConversion.h"

namespace vkt {
namespace {

constexpr std::size_t kCopyBlockSize = 1 << 16;

RunEnd CopyContent(FileHandle& from, const std::string& source, FileHandle& to, const std::string& destination,
                   ConversionHost& host, const MessageTexts& texts) {
    // The size only scales the progress bar; without it the copy still runs until the data ends.
    if (const auto size = from.Size()) host.SetProgressMax(*size);
    std::array<char, kCopyBlockSize> buffer{};
    for (;;) {
        const auto got = from.ReadSome(buffer.data(), buffer.size());
        if (!got) {
            host.ShowMessageAbout(FailureOf(FileFailure::Read, source, from), texts.ReadError);
            return RunEnd::ReadFailed;
        }
        if (*got == 0) return RunEnd::Completed;
        // Only the *got bytes of this read are written: with full reads, 70000 bytes go as 65536
        // and then 4464.
        if (!to.WriteExact(buffer.data(), *got)) {
            host.ShowMessageAbout(FailureOf(FileFailure::Write, destination, to), texts.WriteError);
            return RunEnd::WriteFailed;
        }
        host.AdvanceProgress(*got);
    }
}

}  // namespace

bool CopyUnchanged(const std::string& source, const std::string& destination, FileSystem& files,
                   ConversionHost& host, const MessageTexts& texts, OutputGroup* group) {
    if (!files.FileExists(source)) {
        // OK alone: the answer says nothing.
        static_cast<void>(host.AskQuestionAbout(MissingSourceOf(source, files), kSourceMissingText,
                                                kSourceMissingCaption, QuestionButtons::Ok));
        return false;
    }
    if (files.SameFile(source, destination)) return true;
    const OutputWriter copy = [&](FileHandle& from, FileHandle& to, const std::string& outputName) {
        return CopyContent(from, source, to, outputName, host, texts);
    };
    return WriteSeparateFile(source, destination, copy, {files, host, texts}, group) == RunEnd::Completed;
}

}  // namespace vkt
