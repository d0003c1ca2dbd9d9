// A character set as the detection and the preview read it: an 8-bit set by its code
// table, or one of the built-in Unicode forms.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charsets/CharSet.h"
#include "charsets/CodeTable.h"
#include "io/FileSystem.h"

namespace vkt {

struct DetectableSet {
    std::string Name;
    // Utf16 is "UNICODE" as a conversion reads it: little-endian behind FF FE or without a
    // mark, big-endian behind FE FF.
    TextForm Form = TextForm::Bytes;
    // The table's file name without ".tab", in small letters ("cp1252"), or the built-in
    // set's name: what the preference among sets that read a sample alike goes by.
    std::string Key;
    // Bytes only: the character of every code, or kNoCharacter where the table has none.
    std::array<char32_t, 256> Decode{};
};

inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// An 8-bit set read as a conversion reads it: codes 0-127 stand for themselves unless the
// table lists them, codes 128-255 that it does not list have no character, and a later
// entry for a code replaces an earlier one.
DetectableSet EightBitSet(std::string name, const CodeTable& table);
DetectableSet BuiltInSet(std::string name, TextForm form);
// The set of a catalogue entry whose code table has been read.
DetectableSet TableSet(std::string entry, const CodeTable& table);
// A table file's name as a set's key: small letters, without ".tab".
std::string TableKey(std::string_view fileName);

// A file's first bytes; detection and the preview read no more than this.
inline constexpr std::size_t kDetectionSampleSize = 16384;

// The set as detection reads it: a built-in form, or a code table read from the set's file;
// nullopt when the table cannot be read.
std::optional<DetectableSet> LoadDetectableSet(FileSystem& files, const CharSet& set);
// The sets that detection weighs for a list of catalogue entries, each resolved in the folders
// (the user's first), in the list's order; an entry it cannot read is left out.
std::vector<DetectableSet> LoadDetectableSets(FileSystem& files, const DataFolders& folders,
                                              const std::vector<std::string>& entries);

// The sample read in the set, one character per code, kNoCharacter for a code the set does not
// define or a malformed sequence. A byte-order mark is left out (UNICODE takes FF FE and FE FF). A UTF-8 sequence or UTF-16
// pair that the end cuts is left out when the sample is kDetectionSampleSize long (the file
// goes on), and is malformed otherwise.
std::u32string ReadSampleAs(std::string_view sample, const DetectableSet& set);

// The byte-order marks that a sample may begin with.
bool HasUtf16Mark(std::string_view sample);
bool HasUtf8Mark(std::string_view sample);

}  // namespace vkt
