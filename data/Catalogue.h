// What the user chooses from: the character sets (the code tables of the program folder and
// of the user's own folder, "UNICODE" and "UTF-8") and the interface languages (the built-in
// English texts and the language files).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "charsets/DataFolders.h"
#include "detection/DetectableSet.h"
#include "io/FileSystem.h"
#include "conversion/MessageTexts.h"

namespace vkt {

inline constexpr std::string_view kBuiltInLanguageEntry = "English (default)";
inline constexpr std::size_t kMaxListedFiles = 1000;

struct Catalogue {
    // "UNICODE", "UTF-8" and one entry per code table, in the fixed order that both lists
    // keep; empty when the folder holds no code table.
    std::vector<std::string> CharSets;
    // "English (default)" first, then one entry per language file.
    std::vector<std::string> Languages;
    // Where the files behind the entries lie.
    DataFolders Folders;
    bool NoCodeTables() const { return CharSets.empty(); }
};

// The files of both folders are listed together, sorted by name; a user's file stands in
// for a shipped file of the same name.
Catalogue BuildCatalogue(FileSystem& files, const DataFolders& folders);
// All files in the one folder.
Catalogue BuildCatalogue(FileSystem& files, const std::string& programDir);

// The catalogue's character sets as detection reads them, in the catalogue's order (those it
// cannot read left out, as LoadDetectableSets leaves them): what BuildCatalogue and
// LoadDetectableSets give together, with each table file read once.
std::vector<DetectableSet> LoadCatalogueSets(FileSystem& files, const DataFolders& folders);

// The entry of a code table file whose first line is given.
std::string CodeTableEntryText(std::string_view firstLine, std::string_view fileName);
// The entry of a language file whose first line is given.
std::string LanguageEntryText(std::string_view firstLine, std::string_view fileName);

// The description of a code table: the text after the "#" of its first line; empty when
// the first line does not begin with "#" or the file cannot be read.
std::string TableDescription(FileSystem& files, const std::string& path);

// The order of the character-set lists: letters compared without regard to case, ties
// broken byte by byte, so the same files give the same order at every start.
bool CharSetEntryLess(std::string_view a, std::string_view b);

// Shown at start-up when the folder holds no code table.
std::string NoCodeTablesMessage(const MessageTexts& texts, const std::string& programDir);

}  // namespace vkt
