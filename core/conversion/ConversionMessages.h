// The messages of a conversion that are composed from texts and file names.
#pragma once

#include <string>
#include <vector>

#include "conversion/MessageTexts.h"
#include "text/Replacements.h"

namespace vkt {

std::string BackupDeleteFailureMessage(const MessageTexts& texts, const std::string& backupName);
std::string BackupRenameFailureMessage(const MessageTexts& texts, const std::string& sourceName,
                                       const std::string& backupName);
std::string SourceOpenFailureMessage(const MessageTexts& texts, const std::string& readName);
std::string CreationFailureMessage(const MessageTexts& texts, const std::string& displayName);
// In place: the temporary file that was to take the source's place could not be made in its folder.
std::string TemporaryCreationFailureMessage(const MessageTexts& texts, const std::string& folder);
// In place: the source could be read, but the user may not replace it.
std::string UnwritableSourceMessage(const MessageTexts& texts, const std::string& sourceName);
std::string ReplacementFailureMessage(const MessageTexts& texts, const std::string& sourceName);

// The text with each "%1" to "%9" replaced by that value (an empty text where there is no
// such value); every other character stays.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& values);
// What was replaced, in a text of the language: "%1" the count, "%2" the line and "%3" the
// column of the first replaced character, "%4" what it was ("U+2014 —", "code FF").
std::string ReplacedCharactersMessage(const std::string& text, const ReplacementReport& report);

}  // namespace vkt
