// The characters that a conversion could not carry over as they are: how many, and where
// the first of them stands in the source.
#pragma once

#include <cstdint>
#include <string>

namespace vkt {

enum class ReplacedKind {
    Unmapped,   // a character the destination set lacks; Value is its code point
    Undefined,  // a code that the source's table leaves out; Value is the code
    IllFormed,  // bytes that are no character of the source's form; Value is the first
                // byte, or the unit of a lone surrogate
};

struct ReplacementReport {
    std::uint64_t Count = 0;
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

}  // namespace vkt
