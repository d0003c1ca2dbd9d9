#include "cli/CopyUnchanged.h"

#include <array>

#include "conversion/ConversionMessages.h"
#include "conversion/FailureSubject.h"

namespace vkt {
namespace {

constexpr std::size_t kCopyBlockSize = 1 << 16;

bool CopyContent(FileHandle& from, const std::string& source, FileHandle& to, const std::string& destination,
                 ConversionHost& host, const MessageTexts& texts) {
    if (const auto size = from.Size()) host.SetProgressMax(*size);
    std::array<char, kCopyBlockSize> buffer{};
    for (;;) {
        const auto got = from.ReadSome(buffer.data(), buffer.size());
        if (!got) {
            host.ShowMessageAbout(FailureOf(FileFailure::Read, source, from), texts.ReadError);
            return false;
        }
        if (*got == 0) return true;
        if (!to.WriteExact(buffer.data(), *got)) {
            host.ShowMessageAbout(FailureOf(FileFailure::Write, destination, to), texts.WriteError);
            return false;
        }
        host.AdvanceProgress(*got);
    }
}

}  // namespace

bool CopyUnchanged(const std::string& source, const std::string& destination, FileSystem& files,
                   ConversionHost& host, const MessageTexts& texts) {
    if (!files.FileExists(source)) {
        // OK alone: the answer says nothing.
        static_cast<void>(host.AskQuestionAbout(MissingSourceOf(source, files), kSourceMissingText,
                                                kSourceMissingCaption, QuestionButtons::Ok));
        return false;
    }
    if (files.SameFile(source, destination)) return true;
    if (files.FileExists(destination) &&
        host.AskQuestionAbout({destination, {}}, texts.OverwriteQuestion, texts.OverwriteCaption,
                              QuestionButtons::OkCancel) == QuestionAnswer::Cancel) {
        return false;
    }
    auto from = files.OpenForReading(source);
    if (!from) {
        host.ShowMessageAbout(FailureOf(FileFailure::SourceOpen, source, files), SourceOpenFailureMessage(texts, source));
        return false;
    }
    auto to = files.Create(destination);
    if (!to) {
        host.ShowMessageAbout(FailureOf(FileFailure::Create, destination, files),
                              CreationFailureMessage(texts, destination));
        return false;
    }
    const bool copied = CopyContent(*from, source, *to, destination, host, texts);
    host.ResetProgress();
    return copied;
}

}  // namespace vkt
