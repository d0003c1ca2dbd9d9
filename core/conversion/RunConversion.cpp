#include "conversion/RunConversion.h"

#include "charsets/CharSet.h"
#include "conversion/ConversionMessages.h"
#include "conversion/ConvertStream.h"

namespace vkt {
namespace {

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

// The table that could not be read, or the source for tables that do not pair.
MessageSubject MapFailureSubject(BuildResult result, const ConversionRequest& request, FileSystem& files) {
    if (result == BuildResult::SourceTableUnreadable) return {request.SourceCharSet.File, files.FailureReason()};
    if (result == BuildResult::DestTableUnreadable) return {request.DestinationCharSet.File, files.FailureReason()};
    return {request.SourceName, {}};
}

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

// The one question before a separate file is written.
RunEnd AskBeforeOverwriting(const ConversionRequest& request, const ConversionServices& services) {
    if (!services.Files.FileExists(request.DestinationName)) return RunEnd::Completed;
    const auto answer = services.Host.AskQuestionAbout({request.DestinationName, {}}, services.Texts.OverwriteQuestion,
                                                       services.Texts.OverwriteCaption, QuestionButtons::OkCancel);
    return answer == QuestionAnswer::Cancel ? RunEnd::OverwriteDeclined : RunEnd::Completed;
}

RunEnd EndOf(StreamOutcome outcome) {
    switch (outcome) {
    case StreamOutcome::ReadFailed: return RunEnd::ReadFailed;
    case StreamOutcome::WriteFailed: return RunEnd::WriteFailed;
    case StreamOutcome::Completed: break;
    }
    return RunEnd::Completed;
}

// The stream between the busy state and its message. finish runs on the
// output after a completed stream and may still turn it into a write failure. A write
// failure names the file the output is meant for. The replaced characters of the text
// converted, and how its source was read, go to result.
template <typename Finish>
RunEnd ConvertBusy(FileHandle& source, FileHandle& output, const std::string& outputName,
                   const ConversionRequest& request, const ConversionSettings& settings, const ConversionMaps& maps,
                   const ConversionServices& services, Finish finish, RunResult& result) {
    ShowBusy(services.Host);
    StreamOptions options;
    options.WriteUtf8Mark = settings.WriteUtf8Mark;
    options.LineEnds = settings.LineEnds;
    options.OmitMark = settings.OmitMark;
    options.Transliterate = settings.Maps.Fallbacks != nullptr;
    options.SourceBigEndian = IsBigEndianSet(request.SourceCharSet.Entry);
    options.DestinationBigEndian = IsBigEndianSet(request.DestinationCharSet.Entry);
    options.SourceSize = source.Size();
    const StreamResult converted = ConvertStream(source, output, maps, options, services.Host);
    result.Replacements = converted.Replacements;
    result.UnmarkedBigEndian = converted.UnmarkedBigEndian;
    StreamOutcome outcome = converted.Outcome;
    std::string writeReason = output.FailureReason();
    if (outcome == StreamOutcome::Completed && !finish()) {
        outcome = StreamOutcome::WriteFailed;
        writeReason = output.FailureReason().empty() ? services.Files.FailureReason() : output.FailureReason();
    }
    if (outcome == StreamOutcome::ReadFailed) {
        services.Host.ShowMessageAbout({request.SourceName, source.FailureReason()}, services.Texts.ReadError);
    }
    if (outcome == StreamOutcome::WriteFailed) {
        services.Host.ShowMessageAbout({outputName, writeReason}, services.Texts.WriteError);
    }
    return EndOf(outcome);
}

bool Refused(const ConversionSettings& settings, const ReplacementReport& replacements) {
    return settings.RefuseReplacements && replacements.Count > 0;
}

// The output goes straight to the destination; the source is only read.
RunEnd ConvertToSeparateFile(const ConversionRequest& request, const ConversionSettings& settings,
                             const ConversionMaps& maps, const ConversionServices& services,
                             RunResult& result) {
    if (const RunEnd asked = AskBeforeOverwriting(request, services); asked != RunEnd::Completed) return asked;
    auto source = services.Files.OpenForReading(request.SourceName);
    if (!source) {
        services.Host.ShowMessageAbout({request.SourceName, services.Files.FailureReason()},
                                       SourceOpenFailureMessage(services.Texts, request.SourceName));
        return RunEnd::SourceOpenFailed;
    }
    auto destination = services.Files.Create(request.DestinationName);
    if (!destination) {
        services.Host.ShowMessageAbout({request.DestinationName, services.Files.FailureReason()},
                                       CreationFailureMessage(services.Texts, request.DestinationName));
        return RunEnd::CreateFailed;
    }
    RunEnd end = ConvertBusy(*source, *destination, request.DestinationName, request, settings, maps, services,
                             [] { return true; }, result);
    source.reset();
    destination.reset();
    if (end == RunEnd::Completed && Refused(settings, result.Replacements)) {
        services.Files.DeleteFile(request.DestinationName);
        end = RunEnd::ReplacementsRefused;
    }
    ResetWindow(services.Host);
    return end;
}

// The names of an in-place conversion. Links are followed, so that a link stays a link
// and the file it leads to is converted.
struct InPlaceNames {
    std::string Target;  // the file the output replaces
    std::string Backup;  // KeepBackup: where the original goes
};

InPlaceNames InPlaceNamesFor(ConversionMode mode, const ConversionRequest& request, const ConversionServices& services) {
    if (mode == ConversionMode::KeepBackup) {
        const std::string target = services.Files.ResolveLink(request.SourceName);
        return {target, ChooseBackupName(services.Files, target, request.Backups)};
    }
    // Two names of one file: the output goes under the name the user asked to write.
    return {services.Files.ResolveLink(request.DestinationName), {}};
}

// The folder that holds a file, as the user can find it: its folder part, or the current
// folder for a bare name.
std::string FolderHolding(const std::string& path, FileSystem& files) {
#ifdef _WIN32
    const auto separator = path.find_last_of("\\/");
#else
    const auto separator = path.find_last_of('/');
#endif
    return separator == std::string::npos ? files.CurrentDirectory() : path.substr(0, separator + 1);
}

// Repeats an action while it fails and the user answers Retry; false when the user cancels.
// The question names the file and the system's reason for the last failure.
template <typename Action>
bool RetryUntilDone(Action action, const std::string& file, const std::string& message,
                    const ConversionServices& services) {
    while (!action()) {
        const auto answer = services.Host.AskQuestionAbout({file, services.Files.FailureReason()}, message,
                                                           services.Texts.ErrorCaption, QuestionButtons::RetryCancel);
        if (answer == QuestionAnswer::Cancel) return false;
    }
    return true;
}

// The original becomes the backup, replacing an older one in one step; it keeps its own name
// as well where the file system allows, so that the name never stands empty.
RunEnd SaveOriginal(const InPlaceNames& names, const ConversionServices& services) {
    FileSystem& files = services.Files;
    const bool olderBackup = files.FileExists(names.Backup);
    if (files.LinkOrMove(names.Target, names.Backup)) return RunEnd::Completed;
    const std::string reason = files.FailureReason();
    if (olderBackup) {
        services.Host.ShowMessageAbout({names.Backup, reason}, BackupDeleteFailureMessage(services.Texts, names.Backup));
        return RunEnd::BackupDeleteFailed;
    }
    services.Host.ShowMessageAbout({names.Target, reason},
                                   BackupRenameFailureMessage(services.Texts, names.Target, names.Backup));
    return RunEnd::BackupRenameFailed;
}

// The completed output replaces the target in one step, retried at the user's request.
// Cancel leaves the source as it was: a source that was moved to its backup comes back.
RunEnd PutInPlace(ConversionMode mode, const InPlaceNames& names, const std::string& temporary,
                  const ConversionRequest& request, const ConversionServices& services) {
    FileSystem& files = services.Files;
    const auto replace = [&] { return files.ReplaceFile(temporary, names.Target); };
    if (RetryUntilDone(replace, request.SourceName, ReplacementFailureMessage(services.Texts, request.SourceName),
                       services)) {
        return RunEnd::Completed;
    }
    files.DeleteFile(temporary);
    if (mode == ConversionMode::KeepBackup && !files.FileExists(names.Target)) {
        files.RenameFile(names.Backup, names.Target);
    }
    return RunEnd::NotPutInPlace;
}

// The output goes to a new temporary file beside the target, which is flushed and given the
// target's permissions; only then does it replace the target. Every failure removes it.
RunEnd ConvertInPlace(ConversionMode mode, const ConversionRequest& request, const ConversionSettings& settings,
                      const ConversionMaps& maps, const ConversionServices& services, RunResult& result) {
    FileSystem& files = services.Files;
    const InPlaceNames names = InPlaceNamesFor(mode, request, services);
    auto source = files.OpenForReading(request.SourceName);
    if (!source) {
        services.Host.ShowMessageAbout({request.SourceName, files.FailureReason()},
                                       SourceOpenFailureMessage(services.Texts, request.SourceName));
        return RunEnd::SourceOpenFailed;
    }
    if (!files.MayWrite(names.Target)) {
        services.Host.ShowMessageAbout({request.SourceName, files.FailureReason()},
                                       UnwritableSourceMessage(services.Texts, request.SourceName));
        return RunEnd::SourceNotWritable;
    }
    auto temporary = files.CreateTemporaryBeside(names.Target);
    if (!temporary) {
        const std::string reason = files.FailureReason();
        services.Host.ShowMessageAbout(
            {names.Target, reason},
            TemporaryCreationFailureMessage(services.Texts, FolderHolding(names.Target, files)));
        return RunEnd::CreateFailed;
    }
    const auto finish = [&] {
        return temporary->Handle->Sync() && files.CopyPermissions(names.Target, temporary->Name);
    };
    RunEnd end = ConvertBusy(*source, *temporary->Handle, names.Target, request, settings, maps, services, finish,
                             result);
    source.reset();
    temporary->Handle.reset();

    if (end == RunEnd::Completed && Refused(settings, result.Replacements)) end = RunEnd::ReplacementsRefused;
    if (end == RunEnd::Completed && mode == ConversionMode::KeepBackup) end = SaveOriginal(names, services);
    if (end == RunEnd::Completed) {
        end = PutInPlace(mode, names, temporary->Name, request, services);
    } else {
        files.DeleteFile(temporary->Name);
    }
    ResetWindow(services.Host);
    return end;
}

// The check of the source before an in-place conversion changes anything: OK when it reads
// as text in the set chosen, else the user's answer.
QuestionAnswer AskBeforeConvertingInPlace(ConversionMode mode, const ConversionRequest& request,
                                          const ConversionSettings& settings, const ConversionServices& services) {
    if (settings.Guard == nullptr || mode == ConversionMode::SeparateFile) return QuestionAnswer::Ok;
    const auto finding = settings.Guard->Check(request.SourceName, request.SourceCharSet);
    if (!finding) return QuestionAnswer::Ok;
    return services.Host.AskQuestionAbout({request.SourceName, {}}, GuardQuestion(services.Texts.Guard, *finding),
                                          services.Texts.Guard.Caption, QuestionButtons::OkCancel);
}

}  // namespace

ConversionMode ChooseConversionMode(const ConversionRequest& request, FileSystem& files) {
    if (request.SaveOriginal) return ConversionMode::KeepBackup;
    if (request.SourceName == request.DestinationName || files.SameFile(request.SourceName, request.DestinationName)) {
        return ConversionMode::ReplaceViaTemp;
    }
    return ConversionMode::SeparateFile;
}

RunResult RunConversion(const ConversionRequest& request, const ConversionSettings& settings,
                        const ConversionServices& services) {
    ConversionHost& host = services.Host;
    const MessageTexts& texts = services.Texts;
    if (request.SourceCharSet.Entry == request.DestinationCharSet.Entry && !settings.Maps.ConvertSameSet) {
        host.ShowMessage(texts.SameCharSets);
        return {RunEnd::EqualCharSets, {}};
    }
    if (!services.Files.FileExists(request.SourceName)) {
        host.AskQuestionAbout({request.SourceName, services.Files.FailureReason()}, kSourceMissingText,
                              kSourceMissingCaption, QuestionButtons::Ok);
        return {RunEnd::SourceMissing, {}};
    }
    const ConversionMode mode = ChooseConversionMode(request, services.Files);
    const BuiltMaps built =
        BuildConversionMaps(services.Files, request.SourceCharSet, request.DestinationCharSet, settings.Maps);
    if (built.Result != BuildResult::MapsReady) {
        if (built.Result != BuildResult::SameCharSet) {
            host.ShowMessageAbout(MapFailureSubject(built.Result, request, services.Files),
                                  MapFailureMessage(built.Result, texts));
        }
        ResetWindow(host);
        return {RunEnd::MapsFailed, {}};
    }
    if (AskBeforeConvertingInPlace(mode, request, settings, services) == QuestionAnswer::Cancel) {
        return {RunEnd::GuardDeclined, {}};
    }
    RunResult result;
    result.End = mode == ConversionMode::SeparateFile
                     ? ConvertToSeparateFile(request, settings, built.Maps, services, result)
                     : ConvertInPlace(mode, request, settings, built.Maps, services, result);
    // Only a text in its place is complete: after Cancel in the replacement box nothing changed.
    if (result.End == RunEnd::Completed && request.PromptWhenComplete) {
        std::string text = texts.ConvertingComplete;
        if (result.Replacements.Count > 0 && !settings.ReplacedCharactersLine.empty()) {
            text += kMessageLineBreak;
            text += ReplacedCharactersMessage(settings.ReplacedCharactersLine, result.Replacements);
        }
        host.AskQuestion(text, texts.CompleteCaption, QuestionButtons::Ok);
    }
    return result;
}

}  // namespace vkt
