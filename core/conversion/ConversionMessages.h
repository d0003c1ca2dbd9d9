// The messages of a conversion that are composed from texts and file names.
#pragma once

#include <string>

#include "conversion/MessageTexts.h"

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

}  // namespace vkt
