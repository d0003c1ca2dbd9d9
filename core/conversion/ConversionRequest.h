// One conversion as the user asked for it, and how its output reaches its place.
#pragma once

#include <string>
#include <string_view>

#include "charsets/CharSet.h"

namespace vkt {

struct ConversionRequest {
    std::string SourceName;
    std::string DestinationName;
    CharSet SourceCharSet;  // resolved from the catalogue entries
    CharSet DestinationCharSet;
    bool SaveOriginal = false;
    bool PromptWhenComplete = false;
};

enum class ConversionMode {
    SeparateFile = 0,    // the output goes to DestinationName
    KeepBackup = 1,      // the output replaces the source, which becomes SourceName + ".bak"
    ReplaceViaTemp = 2,  // the output replaces the source; no backup
};

// The text without one leading and one trailing double quote.
std::string StripQuotes(std::string_view text);

std::string BackupNameOf(std::string_view sourceName);

}  // namespace vkt
