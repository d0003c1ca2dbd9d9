// A plain conversion of a whole text by the rules, written apart from the kernels and the
// stream: the fuzz target and the tests compare the real conversion with it.
#pragma once

#include <cstdint>
#include <string>

#include "charsets/CharSet.h"
#include "charsets/ConversionMaps.h"
#include "text/Replacements.h"

namespace vkt::test {

struct ReferenceResult {
    std::string Output;
    ReplacementReport Replacements;
};

// UTF-16 text without a byte-order mark lies big-endian when, in its first 4096 bytes, more
// units have their zero byte first than last, and at least one unit in eight does.
bool UnmarkedLiesBigEndian(const std::string& text);

ReferenceResult ReferenceConvert(const std::string& source, ConversionDirection direction, const ConversionMaps& maps,
                                 std::uint8_t defaultChar, bool utf8Mark);

}  // namespace vkt::test
