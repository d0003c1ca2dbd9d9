/*
 * Loads and saves the settings as keys of one ini section, and finds stored names again in the
 * lists shown to the user. kSettingKeys ties each key to a Settings field, and both directions
 * walk that table: loading lets a well-formed value replace the field's default, saving puts the
 * fields' values into the ini data already on disk. Values are stored as text, in a form chosen by
 * the field's type.
 */
#include "data/SettingsFile.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cerrno>
#include <cstdlib>

#include "charsets/CharSet.h"
#include "text/SystemText.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

constexpr const char* kSection = "vkt";
constexpr std::size_t kMaxCompared = 255;

// Plain concatenation, so the folder passed in has to end in its separator.
std::string SettingsPath(const std::string& programDir) { return programDir + kSettingsFileName; }

void PrepareIni(CSimpleIniA& ini) {
    // Set before LoadData, so that loading and saving follow the same rules: bytes are taken as
    // they are, the last of repeated keys wins, and no blanks are written around "=".
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
}

long ReadInteger(const CSimpleIniA& ini, const char* key, long fallback) {
    const char* value = ini.GetValue(kSection, key, nullptr);
    if (!value) return fallback;
    return ParseProfileInteger(value).value_or(fallback);
}

bool ReadBoolean(const CSimpleIniA& ini, const char* key, bool fallback) {
    return ReadInteger(ini, key, fallback ? 1 : 0) != 0;
}

std::string ReadText(const CSimpleIniA& ini, const char* key, const std::string& fallback) {
    // A key with nothing after "=" gives an empty text; the fallback is for a missing key.
    const char* value = ini.GetValue(kSection, key, nullptr);
    return value ? std::string(value) : fallback;
}

// A visitor of one lambda per kind of field.
template <typename... Lambdas>
struct PerKind : Lambdas... {
    using Lambdas::operator()...;
};

// The key's value in the file, or its field's value when the file has none or a malformed one.
void ReadKey(const CSimpleIniA& ini, const SettingKey& key, Settings& s) {
    // The field's current value serves as the fallback, so s must hold the defaults beforehand. A
    // new field type needs a lambda here and in StoredValue, or std::visit does not compile.
    std::visit(PerKind{
                   [&](bool Settings::*field) { s.*field = ReadBoolean(ini, key.Name, s.*field); },
                   [&](long Settings::*field) { s.*field = ReadInteger(ini, key.Name, s.*field); },
                   [&](std::string Settings::*field) { s.*field = ReadText(ini, key.Name, s.*field); },
               },
               key.Field);
}

std::string StoredValue(const SettingKey& key, const Settings& s) {
    return std::visit(PerKind{
                          [&](bool Settings::*field) { return std::string(s.*field ? "1" : "0"); },
                          [&](long Settings::*field) { return std::to_string(s.*field); },
                          [&](std::string Settings::*field) { return s.*field; },
                      },
                      key.Field);
}

}  // namespace

// A row added here is both loaded and saved, and the array size has to grow with it.
const std::array<SettingKey, 13> kSettingKeys = {{
    {"SaveBak", &Settings::SaveBak, "CheckBox2"},
    {"DefFileName", &Settings::DefFileName, "CheckBox3"},
    {"DefSrcCharset", &Settings::DefSrcCharset, "CheckBox1"},
    {"DefDestCharSet", &Settings::DefDestCharSet, "CheckBox4"},
    {"NonUnicode", &Settings::NonUnicode, "CheckBox5"},
    {"Prompt", &Settings::Prompt, "CheckBox7"},
    {"SrcCharSet", &Settings::SrcCharSet, "ComboBox1"},
    {"DestCharSet", &Settings::DestCharSet, "ComboBox2"},
    {"DefChar", &Settings::DefChar, "Edit1"},
    {"DefDest", &Settings::DefDest, "FilenameEdit2"},
    {"LangFile", &Settings::LangFile, "ComboBox3"},
    {"SrcCharSetName", &Settings::SrcCharSetName, ""},
    {"DestCharSetName", &Settings::DestCharSetName, ""},
}};

std::optional<long> ParseProfileInteger(const std::string& text) {
    std::size_t start = 0;
    // True for "+" as well, as it only says that a sign is to be skipped; the minus is applied in
    // the return.
    const bool negative = !text.empty() && (text[0] == '-' || text[0] == '+');
    if (negative) start = 1;
    int base = 10;
    // "-0x1F" loses its sign and prefix, and "1F" then gives -31. Without the prefix the base is
    // 10, so "010" is ten and not an octal number.
    if (text.compare(start, 2, "0x") == 0 || text.compare(start, 2, "0X") == 0) {
        base = 16;
        start += 2;
    }
    if (start >= text.size()) return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = (c >= '0' && c <= '9') ||
                           (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit) return std::nullopt;
    }
    // strtol sets errno on overflow but does not clear it, so an ERANGE left by an earlier call
    // would reject a good value.
    errno = 0;
    const long value = std::strtol(text.c_str() + start, nullptr, base);
    if (errno == ERANGE) return std::nullopt;
    return text[0] == '-' ? -value : value;
}

LoadedSettings LoadSettingsFile(FileSystem& files, const std::string& programDir) {
    const std::string path = SettingsPath(programDir);
    // A missing file gives a default-constructed result; one that exists but cannot be read is
    // reported as Unreadable.
    if (!files.FileExists(path)) return {};
    const auto content = ReadWholeFile(files, path);
    if (!content) return {SettingsLoad::Unreadable, {}};
    return ParseSettings(SavedTextAsUtf8(*content));
}

LoadedSettings ParseSettings(const std::string& content) {
    LoadedSettings loaded;
    CSimpleIniA ini;
    PrepareIni(ini);
    if (ini.LoadData(content) < 0) {
        loaded.Status = SettingsLoad::Unreadable;
        return loaded;
    }
    Settings& s = loaded.Values;
    for (const SettingKey& key : kSettingKeys) ReadKey(ini, key, s);
    loaded.Status = SettingsLoad::Loaded;
    return loaded;
}

bool SaveSettingsFile(FileSystem& files, const std::string& programDir, const Settings& settings) {
    const std::string path = SettingsPath(programDir);
    if (!CreateFolders(programDir)) return false;  // a user's settings folder is made at the first save
    CSimpleIniA ini;
    PrepareIni(ini);
    // The existing content is loaded first so that keys and sections outside kSettingKeys survive
    // the save. If it cannot be read or parsed, nothing is written and the file stays as it is.
    if (files.FileExists(path)) {
        const auto content = ReadWholeFile(files, path);
        if (!content || ini.LoadData(SavedTextAsUtf8(*content)) < 0) return false;
    }
    ini.SetValue(kSection, "version", VKT_VERSION);
    for (const SettingKey& key : kSettingKeys) ini.SetValue(kSection, key.Name, StoredValue(key, settings).c_str());
    std::string content;
    if (ini.Save(content) < 0) return false;
    return files.WriteFileAtomically(path, content);
}

std::size_t LanguageIndexFor(const std::string& langFile, const std::vector<std::string>& languages) {
    const std::string wanted = langFile.substr(0, std::min(langFile.size(), kMaxCompared));
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (EntryFileName(languages[i]) == wanted) return i;
    }
    // Falls back to the first entry, where BuildCatalogue puts the built-in English.
    return 0;
}

std::string CharSetName(std::string_view entry) {
    return IsBuiltInSet(entry) ? std::string(entry) : EntryFileName(entry);
}

std::optional<long> CharSetIndexFor(const std::string& name, const std::vector<std::string>& charSets) {
    if (name.empty()) return std::nullopt;
    for (std::size_t i = 0; i < charSets.size(); ++i) {
        // Matching by name still finds a set after added table files have shifted the positions.
        if (CharSetName(charSets[i]) == name) return static_cast<long>(i);
    }
    return std::nullopt;
}

std::string FirstCharacter(std::string_view text) {
    if (text.empty()) return {};
    // In "éa" the second byte is a continuation byte and the third is not, so length ends at 2.
    std::size_t length = 1;  // a lead byte and the continuation bytes 10xxxxxx after it
    while (length < text.size() && text::IsUtf8Continuation(static_cast<std::uint8_t>(text[length]))) ++length;
    return std::string(text.substr(0, length));
}

std::string StoredDefaultChar(const std::string& fieldText) {
    return fieldText.empty() ? std::string("?") : FirstCharacter(fieldText);
}

}  // namespace vkt
