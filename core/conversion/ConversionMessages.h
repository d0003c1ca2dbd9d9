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
std::string ReplacementFailureMessage(const MessageTexts& texts, const std::string& sourceName);

}  // namespace vkt
