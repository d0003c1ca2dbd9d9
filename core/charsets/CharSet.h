// The room charsets/ knows what a character set is: the built-in Unicode forms, or a code
// table file of the catalogue, its entry lines and the maps built from two of them, and the
// folders the data files are found in. It imports io/ and text/. This header names the sets
// as the lists name them: the built-in sets "UNICODE" and "UTF-8", or a catalogue entry that
// carries the file name of a code table. An entry is resolved once into a CharSet, which says
// what the set is and where its file lies; the conversion, its messages, detection and the
// command line take that value. The test for a built-in set and the choice of a conversion's
// direction live here and nowhere else.
#pragma once

#include <string>
#include <string_view>

#include "charsets/DataFolders.h"
#include "io/FileSystem.h"

namespace vkt {

// UTF-16 little-endian text behind the byte-order mark FF FE.
inline constexpr std::string_view kUnicodeSetName = "UNICODE";
// UTF-8 text, read with or without the mark EF BB BF and written without it unless asked.
inline constexpr std::string_view kUtf8SetName = "UTF-8";
// UTF-16 big-endian text, read after a mark FE FF or without one and written without it
// unless asked.
inline constexpr std::string_view kUtf16BeSetName = "UTF-16BE";

// How a set's text lies on disk: one byte per character through a code table, UTF-16 or UTF-8.
enum class TextForm { Bytes, Utf16, Utf8 };

// Built-in names are compared as whole texts, letter case included.
TextForm FormOf(std::string_view entry);
bool IsBuiltInSet(std::string_view entry);
// The set whose UTF-16 units lie high byte first.
bool IsBigEndianSet(std::string_view entry);

// A catalogue entry resolved: what the set is and where its code table lies.
struct CharSet {
    std::string Entry;  // the catalogue entry, as the lists show it
    TextForm Form = TextForm::Bytes;
    std::string File;   // a code table's path; empty for a built-in form

    bool IsBuiltIn() const { return Form != TextForm::Bytes; }
};

// The entry's table is found in the data folders, the user's first; a table that is in
// neither is named in the program folder, where reading it fails.
CharSet ResolveCharSet(FileSystem& files, const DataFolders& folders, std::string_view entry);

// A conversion reads one form and writes another; they meet at Unicode scalar values.
enum class ConversionDirection {
    ByteToByte,
    ByteToUnicode,
    UnicodeToByte,
    ByteToUtf8,
    Utf8ToByte,
    UnicodeToUtf8,
    Utf8ToUnicode,
    // The same form on both sides, when a change is asked for (a mark, line ends, the order
    // of UTF-16 units).
    UnicodeToUnicode,
    Utf8ToUtf8,
};

// The source's form is tested first.
ConversionDirection ChooseDirection(TextForm source, TextForm destination);
TextForm SourceForm(ConversionDirection direction);
TextForm DestinationForm(ConversionDirection direction);

// The file name that a catalogue entry carries: a built-in set's own name, otherwise the
// text after the first "<" up to, but not including, the last character.
std::string EntryFileName(std::string_view entry);

// A set as a sentence names it: the entry without its padding and the table's file name
// ("Cyrillic (Windows-1251)"); the file name where the entry has no description.
std::string EntryDescription(std::string_view entry);

}  // namespace vkt
