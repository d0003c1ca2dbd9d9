// --translit towards an 8-bit table: a character that the table lacks is written as its
// fallback text, where the maps hold one, instead of the default character; with drop, what
// would still be the default character is left out. The kernels convert as always and count
// the replaced characters; only a buffer with some is read again, from its first replaced
// character on, one character at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "conversion/Transcoder.h"
#include "text/Replacements.h"

namespace vkt {

class Transliteration {
public:
    Transliteration(const Transcoder& transcoder, const std::unordered_map<char32_t, std::string>& fallbacks,
                    bool drop)
        : transcoder_(transcoder), fallbacks_(fallbacks), drop_(drop) {}

    // Appends to rewritten what Convert wrote into out for in[0, converted.Read), with the
    // fallback texts in place of the characters that have one, and adds the characters not
    // carried over as they are to the report's tally and count of transliterated ones.
    // Returns converted with only the replacements that remain (those dropped among them).
    kernels::KernelResult Rewrite(const std::uint8_t* in, bool atEnd, const std::uint8_t* out,
                                  const kernels::KernelResult& converted, std::vector<std::uint8_t>& rewritten,
                                  ReplacementReport& report) const;

private:
    const Transcoder& transcoder_;
    const std::unordered_map<char32_t, std::string>& fallbacks_;
    bool drop_;
};

}  // namespace vkt
