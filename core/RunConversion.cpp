/*
 * Runs one conversion from request to end code. RunConversion checks the request, chooses a mode
 * and builds the maps before Prepare touches a file; ConvertFiles then opens both ends, streams
 * the text through the maps and, in ReplaceViaTemp mode, swaps the result in. The mode decides
 * which names are read and written, so Prepare and NamesFor must agree on it: in KeepBackup the
 * source has already been renamed when its backup name is opened. Failures are told to the user
 * where they occur, and the RunEnd carries the result to the caller.
 */
#include "RunConversion.h"

#include "CharSet.h"
#include "ConversionMessages.h"
#include "ConvertStream.h"

namespace vkt {
namespace {

// The names of one conversion, which follow from its mode.
struct ConversionNames {
    std::string ReadName;
    std::string WriteName;
    // Used just for the message about a failed creation; in ReplaceViaTemp it is a text from the
    // message table, not a path.
    std::string DisplayName;
};

// For a source a.txt, KeepBackup reads BackupNameOf("a.txt") and writes a.txt, while
// ReplaceViaTemp reads a.txt and writes the temporary file. Both ignore DestinationName.
ConversionNames NamesFor(ConversionMode mode, const ConversionRequest& request, const ConversionSettings& settings,
                         const MessageTexts& texts) {
    switch (mode) {
    case ConversionMode::KeepBackup:
        return {BackupNameOf(request.SourceName), request.SourceName, request.SourceName};
    case ConversionMode::ReplaceViaTemp:
        return {request.SourceName, settings.TempFileName, texts.TempFile};
    case ConversionMode::SeparateFile:
        break;
    }
    return {request.SourceName, request.DestinationName, request.DestinationName};
}

// Undoes ShowBusy and clears the progress; it is also called when the maps fail, before ShowBusy
// has run.
void ResetWindow(ConversionHost& host) {
    host.ResetProgress();
    host.SetConvertEnabled(true);
    host.SetBusyCursor(false);
    host.SetCaption(kProgramTitle);
}

void ShowBusy(ConversionHost& host) {
    host.SetConvertEnabled(false);
    host.SetBusyCursor(true);
    host.SetCaption(kWorkingCaption);
}

// The two results without a message give an empty text; RunConversion filters both out before it
// shows anything.
std::string MapFailureMessage(BuildResult result, const MessageTexts& texts) {
    switch (result) {
    case BuildResult::SourceTableUnreadable: return texts.CantOpenSourceTable;
    case BuildResult::DestTableUnreadable: return texts.CantOpenDestTable;
    case BuildResult::TablesIncompatible: return texts.TablesIncompatible;
    case BuildResult::MapsReady:
    case BuildResult::SameCharSet: break;
    }
    return {};
}

// Step 5: what each mode prepares before any file is opened.
RunEnd Prepare(ConversionMode mode, const ConversionRequest& request, const ConversionServices& services) {
    FileSystem& files = services.Files;
    const MessageTexts& texts = services.Texts;
    if (mode == ConversionMode::SeparateFile && files.FileExists(request.DestinationName)) {
        const auto answer = services.Host.AskQuestion(texts.OverwriteQuestion, texts.OverwriteCaption,
                                                      QuestionButtons::OkCancel);
        // Nothing has been changed yet, so declining leaves both files as they were.
        if (answer == QuestionAnswer::Cancel) return RunEnd::OverwriteDeclined;
    }
    if (mode == ConversionMode::KeepBackup) {
        const std::string backupName = BackupNameOf(request.SourceName);
        // The old backup has to go first, because RenameFile does not replace an existing file.
        if (files.FileExists(backupName) && !files.DeleteFile(backupName)) {
            services.Host.ShowMessage(BackupDeleteFailureMessage(texts, backupName));
            return RunEnd::BackupDeleteFailed;
        }
        // From here on the original text exists under the backup name alone. No later step moves
        // it back, so after a failed conversion it is found there.
        if (!files.RenameFile(request.SourceName, backupName)) {
            services.Host.ShowMessage(BackupRenameFailureMessage(texts, request.SourceName, backupName));
            return RunEnd::BackupRenameFailed;
        }
    }
    // Here Completed means that the run may go on, not that anything was converted.
    return RunEnd::Completed;
}

// Repeats an action while it fails and the user answers Retry; false when the user cancels.
template <typename Action>
bool RetryUntilDone(Action action, const std::string& message, const ConversionServices& services) {
    // The action runs once before any question is asked, and there is no limit on the retries.
    while (!action()) {
        const auto answer = services.Host.AskQuestion(message, services.Texts.ErrorCaption,
                                                      QuestionButtons::RetryCancel);
        if (answer == QuestionAnswer::Cancel) return false;
    }
    return true;
}

// The converted text in the temporary file replaces the source: a delete loop, then a
// rename loop, each repeated at the user's request.
bool PutInPlace(const std::string& sourceName, const std::string& tempFileName, const ConversionServices& services) {
    FileSystem& files = services.Files;
    const std::string message = ReplacementFailureMessage(services.Texts, sourceName);
    // A source that has already vanished counts as deleted; otherwise a retry could never succeed.
    const auto deleteSource = [&] { return files.DeleteFile(sourceName) || !files.FileExists(sourceName); };
    const auto renameTemp = [&] { return files.RenameFile(tempFileName, sourceName) || !files.FileExists(tempFileName); };
    // The order matters: the rename needs the source's name to be free. Cancelling the delete
    // skips the rename, so the source stays and the converted text remains in the temporary file;
    // cancelling the rename leaves the text under the temporary name only.
    return RetryUntilDone(deleteSource, message, services) && RetryUntilDone(renameTemp, message, services);
}

FileHandlePtr CreateOutput(ConversionMode mode, const ConversionNames& names, FileSystem& files) {
    // Another running copy may hold the one temporary name; and a source that is the
    // temporary file itself must not be emptied before it is read.
    if (mode == ConversionMode::ReplaceViaTemp) {
        if (files.SameFile(names.ReadName, names.WriteName)) return nullptr;
        return files.CreateLocked(names.WriteName);
    }
    // Create empties a file that exists. In SeparateFile mode the user has agreed to that in
    // Prepare; in KeepBackup mode the rename has freed the name.
    return files.Create(names.WriteName);
}

RunEnd EndOf(StreamOutcome outcome) {
    switch (outcome) {
    case StreamOutcome::ReadFailed: return RunEnd::ReadFailed;
    case StreamOutcome::WriteFailed: return RunEnd::WriteFailed;
    case StreamOutcome::Completed: break;
    }
    return RunEnd::Completed;
}

// Steps 6 to 12: open, convert, close, put in place and reset.
RunEnd ConvertFiles(ConversionMode mode, const ConversionRequest& request, const ConversionSettings& settings,
                    const ConversionMaps& maps, const ConversionServices& services) {
    FileSystem& files = services.Files;
    ConversionHost& host = services.Host;
    const ConversionNames names = NamesFor(mode, request, settings, services.Texts);

    // Opened before the output is created, so that an unreadable source does not leave an empty
    // output behind.
    auto source = files.OpenExisting(names.ReadName);
    if (!source) {
        host.ShowMessage(SourceOpenFailureMessage(services.Texts, names.ReadName));
        return RunEnd::SourceOpenFailed;
    }
    auto destination = CreateOutput(mode, names, files);
    if (!destination) {
        host.ShowMessage(CreationFailureMessage(services.Texts, names.DisplayName));
        return RunEnd::CreateFailed;
    }

    // Set only once both files are open, so the two early returns above need no ResetWindow.
    ShowBusy(host);
    const auto direction = ChooseDirection(request.SourceCharSet, request.DestinationCharSet);
    StreamOutcome outcome = ConvertStream(*source, *destination, direction, maps, settings.Maps.DefaultChar, host);
    // The converted text reaches the disk before the original is deleted.
    if (outcome == StreamOutcome::Completed && mode == ConversionMode::ReplaceViaTemp && !destination->Sync()) {
        // Counting a failed flush as a write failure also skips PutInPlace below, which keeps the
        // source.
        outcome = StreamOutcome::WriteFailed;
    }
    if (outcome == StreamOutcome::ReadFailed) host.ShowMessage(services.Texts.ReadError);
    if (outcome == StreamOutcome::WriteFailed) host.ShowMessage(services.Texts.WriteError);
    // Closed before PutInPlace, since on Windows an open handle can block the deletion of its
    // file.
    source.reset();

    RunEnd end = EndOf(outcome);
    if (end == RunEnd::Completed && mode == ConversionMode::ReplaceViaTemp &&
        !PutInPlace(request.SourceName, settings.TempFileName, services)) {
        end = RunEnd::NotPutInPlace;
    }
    // Closing the output last keeps the temporary file's lock until it is in place.
    destination.reset();
    ResetWindow(host);
    return end;
}

}  // namespace

// SaveOriginal wins even when both names are equal. SameFile catches two different names that lead
// to one file, such as hard links, which would otherwise be emptied while being read.
ConversionMode ChooseConversionMode(const ConversionRequest& request, FileSystem& files) {
    if (request.SaveOriginal) return ConversionMode::KeepBackup;
    if (request.SourceName == request.DestinationName || files.SameFile(request.SourceName, request.DestinationName)) {
        return ConversionMode::ReplaceViaTemp;
    }
    return ConversionMode::SeparateFile;
}

RunEnd RunConversion(const ConversionRequest& request, const ConversionSettings& settings, ConversionMaps& maps,
                     const ConversionServices& services) {
    ConversionHost& host = services.Host;
    const MessageTexts& texts = services.Texts;
    if (request.SourceCharSet == request.DestinationCharSet) {
        host.ShowMessage(texts.SameCharSets);
        return RunEnd::EqualCharSets;
    }
    if (!services.Files.FileExists(request.SourceName)) {
        host.AskQuestion(kSourceMissingText, kSourceMissingCaption, QuestionButtons::Ok);
        return RunEnd::SourceMissing;
    }
    const ConversionMode mode = ChooseConversionMode(request, services.Files);
    // Built before Prepare, so that a bad table ends the run with no file renamed, deleted or
    // created.
    const BuildResult built =
        BuildConversionMaps(services.Files, request.SourceCharSet, request.DestinationCharSet, settings.Maps, maps);
    if (built != BuildResult::MapsReady) {
        if (built != BuildResult::SameCharSet) host.ShowMessage(MapFailureMessage(built, texts));
        ResetWindow(host);
        return RunEnd::MapsFailed;
    }
    // Prepare has shown its own message or question by now, and the window is not busy yet, so its
    // result is simply passed on.
    if (const RunEnd prepared = Prepare(mode, request, services); prepared != RunEnd::Completed) return prepared;

    const RunEnd end = ConvertFiles(mode, request, settings, maps, services);
    if (end == RunEnd::Completed || end == RunEnd::NotPutInPlace) {
        if (request.PromptWhenComplete) {
            host.AskQuestion(texts.ConvertingComplete, texts.CompleteCaption, QuestionButtons::Ok);
        }
    }
    return end;
}

}  // namespace vkt
