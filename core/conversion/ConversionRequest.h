// One conversion as the user asked for it, and how its output reaches its place.
#pragma once

#include <string>
#include <string_view>

#include "charsets/CharSet.h"
#include "io/FileSystem.h"

namespace vkt {

// Which name the original gets when it is kept: the convention of GNU cp and mv, with the
// suffix (".bak" unless the user gives another) on every name.
enum class BackupControl {
    Simple,    // NAME.bak, replacing an older one
    Numbered,  // NAME.bak while there is none, then NAME.bak.~N~, N one above the highest there
    Existing,  // numbered when any numbered backup exists already, simple otherwise
};

inline constexpr const char* kDefaultBackupSuffix = ".bak";

struct ConversionRequest {
    std::string SourceName;
    std::string DestinationName;
    CharSet SourceCharSet;  // resolved from the catalogue entries
    CharSet DestinationCharSet;
    bool SaveOriginal = false;
    bool PromptWhenComplete = false;
    BackupControl Backups = BackupControl::Simple;
    std::string BackupSuffix = kDefaultBackupSuffix;
};

enum class ConversionMode {
    SeparateFile = 0,    // the output goes to DestinationName
    KeepBackup = 1,      // the output replaces the source, which becomes SourceName + ".bak"
    ReplaceViaTemp = 2,  // the output replaces the source; no backup
};

// The text without one leading and one trailing double quote.
std::string StripQuotes(std::string_view text);

std::string BackupNameOf(std::string_view sourceName, std::string_view suffix = kDefaultBackupSuffix);
// The name the original of sourceName is kept under. A numbered backup takes the number one
// above the highest of those there, as GNU cp does, so that the newest is always the highest.
std::string ChooseBackupName(FileSystem& files, const std::string& sourceName, BackupControl control,
                             std::string_view suffix);

}  // namespace vkt
