/*
 * Sorts catalogue entries into built-in Unicode forms and code table files, and turns a pair of
 * forms into a conversion direction and back. FormOf decides the form, and both tests for a
 * built-in set rest on it; ResolveCharSet stores its answer with the table's path. EntryFileName
 * and EntryDescription take the two halves of an entry such as "Greek <g.tab>" apart.
 */
#include "charsets/CharSet.h"

#include <algorithm>

namespace vkt {

namespace {
constexpr std::size_t kMaxEntryLength = 255;
}

// Whatever matches no built-in name, "utf-8" in small letters included, counts as a code table.
TextForm FormOf(std::string_view entry) {
    if (entry == kUnicodeSetName) return TextForm::Utf16;
    if (entry == kUtf8SetName) return TextForm::Utf8;
    if (entry == kUtf16BeSetName) return TextForm::Utf16;
    return TextForm::Bytes;
}

bool IsBigEndianSet(std::string_view entry) { return entry == kUtf16BeSetName; }

bool IsBuiltInSet(std::string_view entry) { return FormOf(entry) != TextForm::Bytes; }

CharSet ResolveCharSet(FileSystem& files, const DataFolders& folders, std::string_view entry) {
    CharSet set{std::string(entry), FormOf(entry), {}};
    if (!set.IsBuiltIn()) set.File = LocateDataFile(files, folders, EntryFileName(entry));
    return set;
}

ConversionDirection ChooseDirection(TextForm source, TextForm destination) {
    switch (source) {
    case TextForm::Utf16:
        if (destination == TextForm::Utf16) return ConversionDirection::UnicodeToUnicode;
        return destination == TextForm::Utf8 ? ConversionDirection::UnicodeToUtf8 : ConversionDirection::UnicodeToByte;
    case TextForm::Utf8:
        if (destination == TextForm::Utf8) return ConversionDirection::Utf8ToUtf8;
        return destination == TextForm::Utf16 ? ConversionDirection::Utf8ToUnicode : ConversionDirection::Utf8ToByte;
    case TextForm::Bytes:
        break;
    }
    switch (destination) {
    case TextForm::Utf16: return ConversionDirection::ByteToUnicode;
    case TextForm::Utf8: return ConversionDirection::ByteToUtf8;
    case TextForm::Bytes: break;
    }
    return ConversionDirection::ByteToByte;
}

// Undoes ChooseDirection for the source side, as DestinationForm does for the other; a direction
// missing from these switches would read as Bytes.
TextForm SourceForm(ConversionDirection direction) {
    switch (direction) {
    case ConversionDirection::UnicodeToByte:
    case ConversionDirection::UnicodeToUtf8:
    case ConversionDirection::UnicodeToUnicode: return TextForm::Utf16;
    case ConversionDirection::Utf8ToByte:
    case ConversionDirection::Utf8ToUnicode:
    case ConversionDirection::Utf8ToUtf8: return TextForm::Utf8;
    case ConversionDirection::ByteToByte:
    case ConversionDirection::ByteToUnicode:
    case ConversionDirection::ByteToUtf8: break;
    }
    return TextForm::Bytes;
}

TextForm DestinationForm(ConversionDirection direction) {
    switch (direction) {
    case ConversionDirection::ByteToUnicode:
    case ConversionDirection::Utf8ToUnicode:
    case ConversionDirection::UnicodeToUnicode: return TextForm::Utf16;
    case ConversionDirection::ByteToUtf8:
    case ConversionDirection::UnicodeToUtf8:
    case ConversionDirection::Utf8ToUtf8: return TextForm::Utf8;
    case ConversionDirection::ByteToByte:
    case ConversionDirection::UnicodeToByte:
    case ConversionDirection::Utf8ToByte: break;
    }
    return TextForm::Bytes;
}

std::string EntryFileName(std::string_view entry) {
    // The cut comes first, so the character dropped at the end of a longer entry is its 255th.
    entry = entry.substr(0, std::min(entry.size(), kMaxEntryLength));
    if (IsBuiltInSet(entry)) return std::string(entry);
    const auto open = entry.find('<');
    // Positions counted from 1, as p = 0 when there is no "<".
    const std::size_t p = open == std::string_view::npos ? 0 : open + 1;
    // Nothing is left to return here, and for an empty entry the unsigned length below would wrap.
    // "A <b.tab>" has 9 characters and p = 3, so 9 - 3 - 1 = 5 are kept: "b.tab".
    if (entry.size() <= p + 1) return {};
    return std::string(entry.substr(p, entry.size() - p - 1));
}

std::string EntryDescription(std::string_view entry) {
    // Searches for the last " <", whereas EntryFileName starts at the first "<"; a built-in name
    // has none and comes back whole.
    const auto fileName = entry.rfind(" <");
    if (fileName == std::string_view::npos) return std::string(entry);
    std::string_view name = entry.substr(0, fileName);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    return name.empty() ? EntryFileName(entry) : std::string(name);
}

}  // namespace vkt
