/*
 * Words a failed file operation as one short phrase. Wording picks the phrase by the kind of
 * failure and quotes the subject's second path where the phrase needs it; FailureText then adds a
 * note when another program holds the file open.
 */
#include "cli/FailureText.h"

#include "cli/TerminalText.h"

namespace vkt {
namespace {

std::string Wording(FileFailure failure, const std::string& other) {
    switch (failure) {
    case FileFailure::None: return {};
    case FileFailure::SourceMissing:
    case FileFailure::SourceOpen: return "can't open the source";
    case FileFailure::SourceFolder: return "is a folder, not a file";
    case FileFailure::SourceUnwritable:
    case FileFailure::Replace: return "can't be replaced by the converted text";
    case FileFailure::Read: return "can't read the source";
    case FileFailure::Create: return "can't create the destination";
    case FileFailure::CreateTemporary: return "can't create a temporary file in " + QuotedForTerminal(other);
    case FileFailure::Write: return "can't write the converted text";
    case FileFailure::DeleteTemporary: return "can't delete this temporary file";
    case FileFailure::DeleteBackup: return "can't replace this older backup with the original";
    case FileFailure::SaveOriginal: return "can't save the original as " + QuotedForTerminal(other);
    case FileFailure::RestoreOriginal: return "can't put the original back as " + QuotedForTerminal(other);
    }
    // The switch has no default label, so a compiler can warn when a new FileFailure lacks a
    // phrase; a value without a case ends here as empty text.
    return {};
}

}  // namespace

std::string FailureText(const MessageSubject& subject) {
    std::string text = Wording(subject.Failure, subject.Other);
    // Without the test for empty text, a subject with no failure could yield the note alone.
    if (!text.empty() && subject.HeldOpen) text += "; another program has it open";
    return text;
}

}  // namespace vkt
