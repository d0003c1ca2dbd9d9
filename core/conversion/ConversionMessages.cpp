#include "conversion/ConversionMessages.h"

namespace vkt {
namespace {
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }
}  // namespace

std::string BackupDeleteFailureMessage(const MessageTexts& texts, const std::string& backupName) {
    return texts.CantDelete + " " + Quoted(backupName) + "." + kMessageLineBreak + texts.MayBeOpened;
}

std::string BackupRenameFailureMessage(const MessageTexts& texts, const std::string& sourceName,
                                       const std::string& backupName) {
    return texts.CantSaveOriginal + kMessageLineBreak + Quoted(sourceName) + kMessageLineBreak + " " + texts.To +
           " " + kMessageLineBreak + Quoted(backupName) + "." + kMessageLineBreak + texts.MayBeOpened;
}

std::string SourceOpenFailureMessage(const MessageTexts& texts, const std::string& readName) {
    return texts.CantOpenSource + " " + Quoted(readName) + ".";
}

std::string CreationFailureMessage(const MessageTexts& texts, const std::string& displayName) {
    return texts.CantCreate + " " + Quoted(displayName);
}

std::string TemporaryCreationFailureMessage(const MessageTexts& texts, const std::string& folder) {
    return CreationFailureMessage(texts, texts.TempFile) + " in " + Quoted(folder);
}

std::string UnwritableSourceMessage(const MessageTexts& texts, const std::string& sourceName) {
    return texts.SourceFile + " " + Quoted(sourceName) + " " + texts.CantReplace;
}

std::string ReplacementFailureMessage(const MessageTexts& texts, const std::string& sourceName) {
    return texts.SourceFile + " " + Quoted(sourceName) + kMessageLineBreak + texts.CantReplace + kMessageLineBreak +
           texts.MayBeOpened;
}

}  // namespace vkt
