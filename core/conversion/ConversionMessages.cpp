/*
 * Puts messages together from the language's texts and quoted file names, adding the connecting
 * spaces, quotes and line breaks here rather than expecting them in the texts. FillPlaceholders
 * instead lets the text place its own values, and ReplacedCharactersMessage is built on it. The
 * functions return new strings and keep no state.
 */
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
    // Has no full stop, so that TemporaryCreationFailureMessage can go on with the folder.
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


std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& values) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A digit from 1 to 9 must follow the sign, so "%0" and a final "%" stay as they are.
        // Inserted values aren't scanned again: a "%1" inside one is kept.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // "%2" gives index 1, the second value.
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < values.size()) filled += values[index];
            // Skips the digit, also when there was no value for it.
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::string ReplacedCharactersMessage(const std::string& text, const ReplacementReport& report) {
    return FillPlaceholders(text, {std::to_string(report.Count), std::to_string(report.Line),
                                   std::to_string(report.Column), DescribeReplacedShown({report.Kind, report.Value})});
}

}  // namespace vkt
