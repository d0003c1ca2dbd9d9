#include "conversion/RunConversion.h"

#include "charsets/CharSet.h"
#include "conversion/ConversionMessages.h"
#include "conversion/ConvertStream.h"
#include "conversion/FailureSubject.h"
#include "conversion/OutputGroup.h"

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
    if (result == BuildResult::SourceTableRefused) return {request.SourceCharSet.File, {}};
    if (result == BuildResult::DestTableRefused) return {request.DestinationCharSet.File, {}};
    return {request.SourceName, {}};
}

std::string MapFailureMessage(const BuiltMaps& built, const MessageTexts& texts) {
    const std::string line = ": line " + std::to_string(built.RefusedLine) + " " + kSurrogateEntryText;
    switch (built.Result) {
    case BuildResult::SourceTableUnreadable: return texts.CantOpenSourceTable;
    case BuildResult::DestTableUnreadable: return texts.CantOpenDestTable;
    case BuildResult::SourceTableRefused: return kSourceTableRefusedText + line;
    case BuildResult::DestTableRefused: return kDestTableRefusedText + line;
    case BuildResult::TablesIncompatible: return texts.TablesIncompatible;
    case BuildResult::MapsReady:
    case BuildResult::SameCharSet: break;
    }
    return {};
}

// The one question before a separate file is written.
RunEnd AskBeforeOverwriting(const std::string& destinationName, const ConversionServices& services) {
    if (!services.Files.FileExists(destinationName)) return RunEnd::Completed;
    const auto answer = services.Host.AskQuestionAbout({destinationName, {}}, services.Texts.OverwriteQuestion,
                                                       services.Texts.OverwriteCaption, QuestionButtons::OkCancel);
    return answer == QuestionAnswer::Cancel ? RunEnd::OverwriteDeclined : RunEnd::Completed;
}

RunEnd EndOf(StreamOutcome outcome) {
    switch (outcome) {
    case StreamOutcome::ReadFailed: return RunEnd::ReadFailed;
    case StreamOutcome::WriteFailed: return RunEnd::WriteFailed;
    case StreamOutcome::SourceChanged: return RunEnd::SourceChanged;
    case StreamOutcome::Completed: break;
    }
    return RunEnd::Completed;
}

// The stream between the busy state and its message. A write failure names the file the
// output is meant for. The replaced characters of the text converted, and how its source
// was read, go to result.
RunEnd ConvertBusy(FileHandle& source, FileHandle& output, const std::string& outputName,
                   const ConversionRequest& request, const ConversionSettings& settings, const ConversionMaps& maps,
                   const ConversionServices& services, RunResult& result) {
    ShowBusy(services.Host);
    StreamOptions options;
    options.WriteUtf8Mark = settings.WriteUtf8Mark;
    options.LineEnds = settings.LineEnds;
    options.OmitMark = settings.OmitMark;
    options.Transliterate = settings.Maps.Fallbacks != nullptr;
    options.DropUnwritable = settings.DropUnwritable;
    options.SourceBigEndian = IsBigEndianSet(request.SourceCharSet.Entry);
    options.DestinationBigEndian = IsBigEndianSet(request.DestinationCharSet.Entry);
    options.SourceSize = source.Size();
    const StreamResult converted = ConvertStream(source, output, maps, options, services.Host);
    result.Replacements = converted.Replacements;
    result.UnmarkedBigEndian = converted.UnmarkedBigEndian;
    if (converted.Outcome == StreamOutcome::ReadFailed) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::Read, request.SourceName, source), services.Texts.ReadError);
    }
    if (converted.Outcome == StreamOutcome::SourceChanged) {
        services.Host.ShowMessageAbout({request.SourceName, {}}, kSourceChangedWhileReadText);
    }
    if (converted.Outcome == StreamOutcome::WriteFailed) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::Write, outputName, output), services.Texts.WriteError);
    }
    return EndOf(converted.Outcome);
}

bool Refused(const ConversionSettings& settings, const ReplacementReport& replacements) {
    return settings.RefuseReplacements && replacements.Count > 0;
}

// A destination that is no file (a device, a pipe, standard output) is written directly, opened
// for writing only, as the shell's > opens it: a pipe then waits for its reader.
RunEnd WriteToDevice(FileHandle& source, const std::string& destinationName, const OutputWriter& write,
                     const ConversionServices& services) {
    auto destination = services.Files.OpenForWritingOnly(destinationName);
    if (!destination) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::Create, destinationName, services.Files),
                                       CreationFailureMessage(services.Texts, destinationName));
        return RunEnd::CreateFailed;
    }
    const RunEnd end = write(source, *destination, destinationName);
    ResetWindow(services.Host);
    return end;
}

// What is said when the temporary file cannot be made: the window's text, and the failure for
// a host that words its own.
struct CreationFailure {
    std::string Text;
    FileFailure Failure;
    std::string Folder;
};

// The stream into a new temporary file beside output.Target. A completed output is left
// there for its group; any other end removes it.
RunEnd WriteToTemporary(FileHandle& source, PendingOutput& output, const CreationFailure& creationFailure,
                        const OutputWriter& write, const ConversionServices& services) {
    FileSystem& files = services.Files;
    auto temporary = files.CreateTemporaryBeside(output.Target);
    if (!temporary) {
        services.Host.ShowMessageAbout(FailureOf(creationFailure.Failure, output.OutputName, files, creationFailure.Folder),
                                       creationFailure.Text);
        return RunEnd::CreateFailed;
    }
    output.Temporary = temporary->Name;
    const RunEnd end = write(source, *temporary->Handle, output.OutputName);
    output.Size = temporary->Handle->Size().value_or(0);
    temporary->Handle.reset();
    if (end != RunEnd::Completed && !files.DeleteFile(output.Temporary)) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::DeleteTemporary, output.Temporary, files),
                                       services.Texts.CantDelete);
    }
    return end;
}

// The source is only read; the output goes to a temporary file beside the destination, which
// it replaces once complete, so that a failure or a stop leaves an existing destination as it
// was. A symbolic link as the destination stays a link to the new file.
RunEnd WriteToSeparateFile(const std::string& sourceName, const std::string& destinationName,
                           const OutputWriter& write, const ConversionServices& services, PendingOutput& output) {
    FileSystem& files = services.Files;
    const bool device = files.IsOtherThanFile(destinationName);
    if (!device) {
        if (const RunEnd asked = AskBeforeOverwriting(destinationName, services); asked != RunEnd::Completed) {
            return asked;
        }
    }
    auto source = files.OpenForReading(sourceName);
    if (!source) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::SourceOpen, sourceName, files),
                                       SourceOpenFailureMessage(services.Texts, sourceName));
        return RunEnd::SourceOpenFailed;
    }
    if (device) return WriteToDevice(*source, destinationName, write, services);
    const auto target = files.ResolveLink(destinationName);
    if (!target) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::Create, destinationName, files),
                                       CreationFailureMessage(services.Texts, destinationName));
        return RunEnd::CreateFailed;
    }
    output.Mode = ConversionMode::SeparateFile;
    output.Target = *target;
    output.SourceName = sourceName;
    output.OutputName = destinationName;
    output.ReplacesAFile = files.FileExists(output.Target);
    // A file the user may not write stays as it is, as when it was emptied and written.
    if (output.ReplacesAFile && !files.MayWrite(output.Target)) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::Create, destinationName, files),
                                       CreationFailureMessage(services.Texts, destinationName));
        return RunEnd::CreateFailed;
    }
    const CreationFailure failure{CreationFailureMessage(services.Texts, destinationName), FileFailure::Create, {}};
    return WriteToTemporary(*source, output, failure, write, services);
}

// The output of a completed stream into a temporary file waits in group, or, without one, is
// put in place at once. The end of the output.
RunEnd PlaceOutput(RunEnd written, PendingOutput& output, const ConversionServices& services, OutputGroup* group) {
    // A temporary file was made: the stream ran in the busy state.
    const bool streamed = !output.Temporary.empty();
    RunEnd end = written;
    if (end == RunEnd::Completed && streamed) {
        if (group) {
            group->Add(std::move(output));
        } else {
            OutputGroup alone(1, 0);
            alone.Add(std::move(output));
            end = alone.PutInPlace(services).front();
        }
    }
    if (streamed) ResetWindow(services.Host);
    return end;
}

// The names of an in-place conversion. Links are followed, so that a link stays a link
// and the file it leads to is converted.
struct InPlaceNames {
    std::string Target;  // the file the output replaces
    std::string Backup;  // KeepBackup: where the original goes
};

// nullopt for a link that is not to be followed.
std::optional<InPlaceNames> InPlaceNamesFor(ConversionMode mode, const ConversionRequest& request,
                                            const ConversionServices& services) {
    if (mode == ConversionMode::KeepBackup) {
        const auto target = services.Files.ResolveLink(request.SourceName);
        if (!target) return std::nullopt;
        return InPlaceNames{*target, ChooseBackupName(services.Files, *target, request.Backups, request.BackupSuffix)};
    }
    // Two names of one file: the output goes under the name the user asked to write.
    const auto target = services.Files.ResolveLink(request.DestinationName);
    if (!target) return std::nullopt;
    return InPlaceNames{*target, {}};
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

// The output goes to a new temporary file beside the target; once it is flushed and has the
// target's permissions, it replaces the target (see OutputGroup), if the source is still as it
// was read. A pipe or a device has no place to be replaced in.
RunEnd ConvertInPlace(ConversionMode mode, const ConversionRequest& request, const OutputWriter& convert,
                      const ConversionServices& services, PendingOutput& output) {
    FileSystem& files = services.Files;
    const auto names = InPlaceNamesFor(mode, request, services);
    if (!names) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::SourceUnwritable, request.SourceName, files),
                                       UnwritableSourceMessage(services.Texts, request.SourceName));
        return RunEnd::SourceNotWritable;
    }
    if (files.IsOtherThanFile(names->Target)) {
        services.Host.ShowMessageAbout({request.SourceName, {}}, kNotARegularFileText);
        return RunEnd::NotRegularFile;
    }
    auto opened = files.OpenForReading(request.SourceName);
    if (!opened) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::SourceOpen, request.SourceName, files),
                                       SourceOpenFailureMessage(services.Texts, request.SourceName));
        return RunEnd::SourceOpenFailed;
    }
    if (!files.MayWrite(names->Target)) {
        services.Host.ShowMessageAbout(FailureOf(FileFailure::SourceUnwritable, request.SourceName, files),
                                       UnwritableSourceMessage(services.Texts, request.SourceName));
        return RunEnd::SourceNotWritable;
    }
    // A handle that stands for no file of its own (a repaired text) leaves the stamp to the name.
    auto stamp = opened->Stamp();
    if (!stamp) stamp = files.StampOf(names->Target);
    // The lock, where the system has it, keeps another run that converts the same file at the
    // same moment from taking the original for its backup after this run has replaced it.
    const LockResult lock = opened->LockForConverting();
    if (lock == LockResult::HeldByAnother) {
        services.Host.ShowMessageAbout({request.SourceName, {}}, kBeingConvertedText);
        return RunEnd::SourceBusy;
    }
    const std::shared_ptr<FileHandle> source(std::move(opened));
    output = {mode, {}, names->Target, names->Backup, request.SourceName, names->Target, true, 0, stamp,
              lock == LockResult::Locked ? source : nullptr};
    const std::string folder = FolderHolding(names->Target, files);
    const CreationFailure failure{TemporaryCreationFailureMessage(services.Texts, folder), FileFailure::CreateTemporary,
                                  folder};
    const RunEnd end = WriteToTemporary(*source, output, failure, convert, services);
    source->EndReading();
    return end;
}

// The check of the source before an in-place conversion changes anything: OK when it reads
// as text in the set chosen, else the user's answer.
QuestionAnswer AskBeforeConvertingInPlace(ConversionMode mode, const ConversionRequest& request,
                                          const ConversionSettings& settings, const ConversionServices& services) {
    if (settings.Guard == nullptr || mode == ConversionMode::SeparateFile) return QuestionAnswer::Ok;
    const auto finding = settings.Guard->Check(request.SourceName, request.SourceCharSet, request.DestinationCharSet);
    if (!finding) return QuestionAnswer::Ok;
    return services.Host.AskQuestionAbout({request.SourceName, {}}, GuardQuestion(services.Texts.Guard, *finding),
                                          services.Texts.Guard.Caption, QuestionButtons::OkCancelCautious);
}

// The output of a completed stream waits in group, or, without one, is put in place at once.
RunResult Run(const ConversionRequest& request, const ConversionSettings& settings,
              const ConversionServices& services, OutputGroup* group) {
    ConversionHost& host = services.Host;
    const MessageTexts& texts = services.Texts;
    if (request.SourceCharSet.Entry == request.DestinationCharSet.Entry && !settings.Maps.ConvertSameSet) {
        host.ShowMessage(texts.SameCharSets);
        return {RunEnd::EqualCharSets, {}};
    }
    if (!services.Files.FileExists(request.SourceName)) {
        // OK alone: the answer says nothing.
        static_cast<void>(host.AskQuestionAbout(MissingSourceOf(request.SourceName, services.Files),
                                                kSourceMissingText, kSourceMissingCaption, QuestionButtons::Ok));
        return {RunEnd::SourceMissing, {}};
    }
    const ConversionMode mode = ChooseConversionMode(request, services.Files);
    const BuiltMaps built =
        BuildConversionMaps(services.Files, request.SourceCharSet, request.DestinationCharSet, settings.Maps);
    if (built.Result != BuildResult::MapsReady) {
        if (built.Result != BuildResult::SameCharSet) {
            host.ShowMessageAbout(MapFailureSubject(built.Result, request, services.Files),
                                  MapFailureMessage(built, texts));
        }
        ResetWindow(host);
        return {RunEnd::MapsFailed, {}};
    }
    if (AskBeforeConvertingInPlace(mode, request, settings, services) == QuestionAnswer::Cancel) {
        return {RunEnd::GuardDeclined, {}};
    }
    RunResult result;
    const OutputWriter convert = [&](FileHandle& source, FileHandle& output, const std::string& outputName) {
        const RunEnd end = ConvertBusy(source, output, outputName, request, settings, built.Maps, services, result);
        return end == RunEnd::Completed && Refused(settings, result.Replacements) ? RunEnd::ReplacementsRefused : end;
    };
    PendingOutput output;
    const RunEnd written =
        mode == ConversionMode::SeparateFile
            ? WriteToSeparateFile(request.SourceName, request.DestinationName, convert, services, output)
            : ConvertInPlace(mode, request, convert, services, output);
    result.End = PlaceOutput(written, output, services, group);
    // Only a text in its place is complete: after Cancel in the replacement box nothing changed.
    if (result.End == RunEnd::Completed && request.PromptWhenComplete) {
        std::string text = texts.ConvertingComplete;
        if (result.Replacements.Count > 0 && !settings.ReplacedCharactersLine.empty()) {
            text += kMessageLineBreak;
            text += ReplacedCharactersMessage(settings.ReplacedCharactersLine, result.Replacements);
        }
        static_cast<void>(host.AskQuestion(text, texts.CompleteCaption, QuestionButtons::Ok));  // OK alone
    }
    return result;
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
    return Run(request, settings, services, nullptr);
}

RunResult RunConversion(const ConversionRequest& request, const ConversionSettings& settings,
                        const ConversionServices& services, OutputGroup& group) {
    return Run(request, settings, services, &group);
}

RunEnd WriteSeparateFile(const std::string& sourceName, const std::string& destinationName, const OutputWriter& write,
                         const ConversionServices& services, OutputGroup* group) {
    PendingOutput output;
    const RunEnd written = WriteToSeparateFile(sourceName, destinationName, write, services, output);
    return PlaceOutput(written, output, services, group);
}

}  // namespace vkt
