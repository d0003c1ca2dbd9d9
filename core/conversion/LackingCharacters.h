// Characters that an 8-bit destination lacks, written otherwise than as the default
// character: as their letter and marks where the table holds both (exact, so always), with
// --translit as their fallback text where the maps hold one, and with drop not at all where
// the default character would be written (what cannot be read either). The kernels convert as
// always and count the replaced characters; only a buffer with some is read again, from its
// first replaced character on, one character at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "conversion/Transcoder.h"
#include "text/Replacements.h"

namespace vkt {

class LackingCharacters {
public:
    using BytesOf = std::unordered_map<char32_t, std::string>;

    // fallbacks: nullptr without transliteration.
    LackingCharacters(const Transcoder& transcoder, const BytesOf& decompositions, const BytesOf* fallbacks, bool drop)
        : transcoder_(transcoder), decompositions_(decompositions), fallbacks_(fallbacks), drop_(drop) {}

    // Appends to rewritten what Convert wrote into out for in[0, converted.Read), with the
    // decompositions and fallback texts in place of the characters that have one. The
    // characters not carried over exactly go into the report's tally, and those written as a
    // fallback into its count of transliterated ones. Returns converted with only the
    // replacements that remain (those dropped among them).
    kernels::KernelResult Rewrite(const std::uint8_t* in, bool atEnd, const std::uint8_t* out,
                                  const kernels::KernelResult& converted, std::vector<std::uint8_t>& rewritten,
                                  ReplacementReport& report) const;

private:
    // The bytes written for a character the destination lacks; nullptr when none are, and
    // whether they are a fallback text.
    const std::string* WrittenFor(char32_t character, bool& fallback) const;

    const Transcoder& transcoder_;
    const BytesOf& decompositions_;
    const BytesOf* fallbacks_;
    bool drop_;
};

}  // namespace vkt
