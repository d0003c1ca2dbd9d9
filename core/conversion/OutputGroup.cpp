#include "conversion/OutputGroup.h"

#include "conversion/ConversionMessages.h"
#include "conversion/FailureSubject.h"

namespace vkt {
namespace {

// Repeats an action while it fails and the user answers Retry; false when the user cancels.
// The question names the file and the system's reason for the last failure.
template <typename Action>
bool RetryUntilDone(Action action, const std::string& file, const std::string& message,
                    const ConversionServices& services) {
    while (!action()) {
        const auto answer = services.Host.AskQuestionAbout(FailureOf(FileFailure::Replace, file, services.Files), message,
                                                           services.Texts.ErrorCaption, QuestionButtons::RetryCancel);
        if (answer == QuestionAnswer::Cancel) return false;
    }
    return true;
}

// The output will not take its place: its temporary file goes, and a temporary file that
// cannot be removed is named.
void DropTemporary(const PendingOutput& output, const ConversionServices& services) {
    if (services.Files.DeleteFile(output.Temporary)) return;
    services.Host.ShowMessageAbout(FailureOf(FileFailure::DeleteTemporary, output.Temporary, services.Files),
                                   services.Texts.CantDelete);
}

RunEnd WriteFailure(const PendingOutput& output, const std::string& reason, const ConversionServices& services) {
    services.Host.ShowMessageAbout({output.OutputName, reason, FileFailure::Write}, services.Texts.WriteError);
    DropTemporary(output, services);
    return RunEnd::WriteFailed;
}

// In place, the source must be the file that was read, as it was read: an edit saved while it
// was converted (or a file put under its name) would be lost under the output.
bool SourceUnchanged(const PendingOutput& output, FileSystem& files) {
    if (!output.SourceStamp) return true;
    const auto now = files.StampOf(output.Target);
    return now && *now == *output.SourceStamp;
}

// The original becomes the backup, replacing an older one in one step; it keeps its own name
// as well where the file system allows, so that the name never stands empty.
RunEnd SaveOriginal(const PendingOutput& output, const ConversionServices& services) {
    FileSystem& files = services.Files;
    const bool olderBackup = files.FileExists(output.Backup);
    if (files.LinkOrMove(output.Target, output.Backup)) return RunEnd::Completed;
    if (olderBackup) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::DeleteBackup, output.Backup, files),
                                       BackupDeleteFailureMessage(services.Texts, output.Backup));
        return RunEnd::BackupDeleteFailed;
    }
    services.Host.ShowMessageAbout(FailureOf(FileFailure::SaveOriginal, output.Target, files, output.Backup),
                                   BackupRenameFailureMessage(services.Texts, output.Target, output.Backup));
    return RunEnd::BackupRenameFailed;
}

// The output replaces the target in one step. In place this is retried at the user's
// request, and Cancel leaves the source as it was: a source that was moved to its backup
// comes back.
RunEnd Replace(const PendingOutput& output, const ConversionServices& services) {
    FileSystem& files = services.Files;
    if (output.Mode == ConversionMode::SeparateFile) {
        if (files.ReplaceFile(output.Temporary, output.Target)) return RunEnd::Completed;
        return WriteFailure(output, files.FailureReason(), services);
    }
    const auto replace = [&] { return files.ReplaceFile(output.Temporary, output.Target); };
    if (RetryUntilDone(replace, output.SourceName, ReplacementFailureMessage(services.Texts, output.SourceName),
                       services)) {
        return RunEnd::Completed;
    }
    DropTemporary(output, services);
    // The original comes back under its name; where it cannot, the message says where it is.
    if (output.Mode == ConversionMode::KeepBackup && !files.FileExists(output.Target) &&
        !files.RenameFile(output.Backup, output.Target)) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::RestoreOriginal, output.Backup, files, output.Target),
                                       BackupRenameFailureMessage(services.Texts, output.Backup, output.Target));
    }
    return RunEnd::NotPutInPlace;
}

}  // namespace

void OutputGroup::Add(PendingOutput output) {
    bytes_ += output.Size;
    outputs_.push_back(std::move(output));
}

std::vector<RunEnd> OutputGroup::PutInPlace(const ConversionServices& services) {
    FileSystem& files = services.Files;
    // Only an output that replaces a file has something to protect; a new one is like any
    // file just written.
    std::vector<std::string> replacing;
    for (const auto& output : outputs_) {
        if (output.ReplacesAFile) replacing.push_back(output.Temporary);
    }
    std::vector<RunEnd> ends;
    if (!replacing.empty() && !files.FlushFiles(replacing)) {
        const std::string reason = files.FailureReason();
        for (const auto& output : outputs_) ends.push_back(WriteFailure(output, reason, services));
    } else {
        std::vector<std::string> placed;
        for (auto& output : outputs_) {
            ends.push_back(PutOneInPlace(output, services));
            // The lock means nothing once the source's name is the output's. Released now, the
            // replaced file's last handle is the one the file system closes on threads of its
            // own, which then wait for its blocks to be freed instead of this thread.
            output.SourceLock.reset();
            if (ends.back() == RunEnd::Completed && output.ReplacesAFile) placed.push_back(output.Target);
        }
        // The outputs are in place; only a crash could still lose their new names.
        if (!placed.empty() && !files.FlushFolders(placed)) {
            services.Host.ShowMessageAbout(FailureOf(FileFailure::Write, placed.front(), files),
                                           services.Texts.WriteError);
            for (std::size_t i = 0; i < ends.size(); ++i) {
                if (ends[i] == RunEnd::Completed && outputs_[i].ReplacesAFile) ends[i] = RunEnd::WriteFailed;
            }
        }
    }
    outputs_.clear();
    bytes_ = 0;
    return ends;
}

RunEnd OutputGroup::PutOneInPlace(const PendingOutput& output, const ConversionServices& services) {
    FileSystem& files = services.Files;
    if (!SourceUnchanged(output, files)) {
        services.Host.ShowMessageAbout({output.SourceName, {}}, kSourceChangedText);
        DropTemporary(output, services);
        return RunEnd::SourceChanged;
    }
    const bool permitted = output.ReplacesAFile ? files.CopyPermissions(output.Target, output.Temporary)
                                                : files.GiveNewFilePermissions(output.SourceName, output.Temporary);
    if (!permitted) return WriteFailure(output, files.FailureReason(), services);
    if (output.Mode == ConversionMode::KeepBackup) {
        if (const RunEnd saved = SaveOriginal(output, services); saved != RunEnd::Completed) {
            DropTemporary(output, services);
            return saved;
        }
    }
    return Replace(output, services);
}

}  // namespace vkt
