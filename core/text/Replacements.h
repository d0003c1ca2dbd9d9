// The characters that a conversion could not carry over as they are: how many, and where
// the first of them stands in the source.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace vkt {

enum class ReplacedKind {
    Unmapped,   // a character the destination set lacks; Value is its code point
    Undefined,  // a code that the source's table leaves out; Value is the code
    IllFormed,  // bytes that are no character of the source's form; Value is the first
                // byte, or the unit of a lone surrogate
};

// A character (or code, or ill-formed byte) that a conversion could not carry over as it is.
struct ReplacedCharacter {
    ReplacedKind Kind = ReplacedKind::Unmapped;
    std::uint32_t Value = 0;
    friend auto operator<=>(const ReplacedCharacter&, const ReplacedCharacter&) = default;
};

struct ReplacementReport {
    std::uint64_t Count = 0;  // written as the default character, or dropped
    std::uint64_t Dropped = 0;  // of Count: left out of the output (DropUnwritable)
    // With transliteration: the characters written as a fallback text instead, and how often
    // each character that was not carried over as it is (transliterated or replaced) came.
    std::uint64_t Transliterated = 0;
    std::map<ReplacedCharacter, std::uint64_t> Tally;
    // The first replacement, when Count is not zero.
    std::uint64_t Offset = 0;  // byte offset in the source, its byte-order mark included
    std::uint64_t Line = 0;    // from 1; a line ends at LF
    std::uint64_t Column = 0;  // from 1, counted in characters
    ReplacedKind Kind = ReplacedKind::Unmapped;
    std::uint32_t Value = 0;
};

// What the first replaced character was: "U+2014", "code 98" or "ill-formed byte C3"
// (a lone surrogate: "ill-formed U+D800").
std::string DescribeFirstReplaced(const ReplacementReport& report);
// The same, and the character itself where it prints as itself: "U+00FC ü", "code 98".
std::string DescribeReplacedShown(const ReplacedCharacter& replaced);
std::string DescribeReplaced(const ReplacedCharacter& replaced);

// The tally, the most frequent first, at most `most` of them: "U+00AB « ×12, U+2014 — ×3"
// (a character is shown only when it prints as itself), then ", and 4 more" for the rest.
std::string DescribeTally(const ReplacementReport& report, std::size_t most);

}  // namespace vkt
