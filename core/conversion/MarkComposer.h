// Letters and marks read from an 8-bit table that holds combining marks (cp1258), composed
// on the way to UTF-8 or UTF-16: a letter and the marks after it become one character where
// Unicode has one, as canonical composition does, so that text written to the table as
// letter and mark comes back as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "charsets/CharSet.h"

namespace vkt {

class MarkComposer {
public:
    // form: the converted text's, UTF-8 or UTF-16 low byte first.
    explicit MarkComposer(TextForm form) : form_(form) {}

    // Appends the piece, composed, to out. The last letter and its marks wait for the next
    // piece, which may hold more of its marks; atEnd: no piece follows.
    void Rewrite(const std::uint8_t* text, std::size_t length, bool atEnd, std::vector<std::uint8_t>& out);

private:
    void Take(char32_t c, std::vector<std::uint8_t>& out);
    void Flush(std::vector<std::uint8_t>& out);
    void Put(char32_t c, std::vector<std::uint8_t>& out) const;

    TextForm form_;
    std::u32string cluster_;  // a letter and the marks after it, not yet written
};

}  // namespace vkt
