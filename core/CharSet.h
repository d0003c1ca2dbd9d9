// Character sets as the lists name them: the built-in "UNICODE" set, or a catalogue entry
// that carries the file name of a code table. The test for a built-in set and the choice
// of a conversion's direction live here and nowhere else.
#pragma once

#include <string>
#include <string_view>

namespace vkt {

inline constexpr std::string_view kUnicodeSetName = "UNICODE";

// UTF-16 little-endian text behind the byte-order mark FF FE; compared as a whole text,
// letter case included.
bool IsBuiltInSet(std::string_view entry);

enum class ConversionDirection { ByteToByte, ByteToUnicode, UnicodeToByte };

// The source entry is tested first.
ConversionDirection ChooseDirection(std::string_view sourceEntry, std::string_view destinationEntry);

// The file name that a catalogue entry carries: "UNICODE" for the built-in set, otherwise
// the text after the first "<" up to, but not including, the last character.
std::string EntryFileName(std::string_view entry);

}  // namespace vkt
