/*
 * Tells the built-in set from table entries by comparing text, and derives from that the direction
 * and the table's file name.
 */
#include "CharSet.h"

#include <algorithm>

namespace vkt {

namespace {
constexpr std::size_t kMaxEntryLength = 255;
}

bool IsBuiltInSet(std::string_view entry) { return entry == kUnicodeSetName; }

ConversionDirection ChooseDirection(std::string_view sourceEntry, std::string_view destinationEntry) {
    if (IsBuiltInSet(sourceEntry)) return ConversionDirection::UnicodeToByte;
    if (IsBuiltInSet(destinationEntry)) return ConversionDirection::ByteToUnicode;
    return ConversionDirection::ByteToByte;
}

std::string EntryFileName(std::string_view entry) {
    entry = entry.substr(0, std::min(entry.size(), kMaxEntryLength));
    if (IsBuiltInSet(entry)) return std::string(kUnicodeSetName);
    const auto open = entry.find('<');
    // Positions counted from 1, as p = 0 when there is no "<".
    const std::size_t p = open == std::string_view::npos ? 0 : open + 1;
    // Guards the subtraction below, which would wrap around. "Name <a.tbl>" has 12 characters and
    // p = 6, so 5 are taken: "a.tbl".
    if (entry.size() <= p + 1) return {};
    return std::string(entry.substr(p, entry.size() - p - 1));
}

}  // namespace vkt
