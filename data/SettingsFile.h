// The settings file "dovo.ini" in the program folder, section "vkt": the user's choices
// carried from one run to the next.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "io/FileSystem.h"

namespace vkt {

inline constexpr const char* kSettingsFileName = "dovo.ini";

// The values of the keys; each field's initial value is the key's default.
struct Settings {
    bool SaveBak = true;
    bool DefFileName = false;
    bool DefSrcCharset = false;
    bool DefDestCharSet = false;
    bool NonUnicode = true;
    bool Prompt = true;
    long SrcCharSet = 0;    // a position in the sorted character-set list, -1 for none
    long DestCharSet = 0;
    std::string DefChar = "?";
    std::string DefDest;
    std::string LangFile;  // EntryFileName of the chosen language entry
    // The character sets by name (CharSetName), which stay right when tables are added or
    // removed; empty when the file has none or the list had no selection.
    std::string SrcCharSetName;
    std::string DestCharSetName;
};

// A key of the section: its name, the field of Settings that holds its value (the field's
// type says how the value is read and written) and the window's control that shows it, by
// name; none for the names of the character sets, which go with the lists' positions.
struct SettingKey {
    const char* Name;
    std::variant<bool Settings::*, long Settings::*, std::string Settings::*> Field;
    const char* Control;
};

// Every key, in the order in which the file holds them and the window applies them.
extern const std::array<SettingKey, 13> kSettingKeys;

enum class SettingsLoad { NoFile, Unreadable, Loaded };

struct LoadedSettings {
    SettingsLoad Status = SettingsLoad::NoFile;
    Settings Values;  // defaults for every missing or malformed key
};

LoadedSettings LoadSettingsFile(FileSystem& files, const std::string& programDir);

// The settings that a file's content gives; Unreadable when it cannot be parsed.
LoadedSettings ParseSettings(const std::string& content);

// Writes the file whole or not at all, keeping other sections, comments and the order of
// its keys; false when it cannot be written, and the old file then stays as it was.
bool SaveSettingsFile(FileSystem& files, const std::string& programDir, const Settings& settings);

// A decimal or "0x"/"0X" hexadecimal integer with an optional sign; nullopt otherwise.
std::optional<long> ParseProfileInteger(const std::string& text);

// The entry of the language list that a stored "LangFile" value selects: the first whose
// EntryFileName equals it, entry 0 when none does.
std::size_t LanguageIndexFor(const std::string& langFile, const std::vector<std::string>& languages);

// The name under which a character-set entry is stored: the built-in set's name, or the
// code table's file name.
std::string CharSetName(std::string_view entry);

// The position that a stored name selects in the character-set list: the first entry whose
// CharSetName equals it; nullopt for an empty name or one that is no longer listed, and the
// stored position then applies.
std::optional<long> CharSetIndexFor(const std::string& name, const std::vector<std::string>& charSets);

// The first character of a UTF-8 text, whole; empty for an empty text.
std::string FirstCharacter(std::string_view text);

// What "DefChar" stores for the default-character field's text: its first character (one
// character of the locale's encoding, UTF-8), or "?" when the field is empty.
std::string StoredDefaultChar(const std::string& fieldText);

}  // namespace vkt
