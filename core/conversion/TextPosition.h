// Where the reading of a source has got to, in lines (ended by CR LF, a lone CR or a lone
// LF) and characters, for the report of the first replaced character. It is moved over text
// that has no replacement, so the text is well-formed in its form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "charsets/CharSet.h"
#include "kernels/UnicodeKernels.h"

namespace vkt {

class TextPosition {
public:
    TextPosition(TextForm form, kernels::UnitOrder order);

    void Advance(const std::uint8_t* text, std::size_t length);
    std::uint64_t Line() const { return line_; }
    std::uint64_t Column() const { return column_; }

private:
    void AdvanceUnits(const std::uint8_t* text, std::size_t count);

    TextForm form_;
    kernels::UnitOrder order_;
    const kernels::KernelSet* kernels_;
    std::uint64_t line_ = 1;
    std::uint64_t column_ = 1;
    bool afterHighSurrogate_ = false;
    bool afterCr_ = false;  // the text so far ends with CR, which an LF may follow
};

}  // namespace vkt
