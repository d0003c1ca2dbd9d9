// The tables that the kernels read, made from the conversion maps for one direction.
#pragma once

#include <cstdint>
#include <memory>

#include "charsets/CharSet.h"
#include "charsets/ConversionMaps.h"
#include "kernels/UnicodeKernels.h"

namespace vkt {

// From UTF-16 (the rule of old): a unit held by entries 1 to 255 of UnicodeMap becomes the
// ByteMap entry of the lowest of them, any other unit DefaultChar. From UTF-8: the same over
// entries 0 to 255, leaving out the codes that the table leaves out, so that exactly the
// characters the table lists are found. Units found only through a left-out code, or not
// at all, are replacements.
std::unique_ptr<kernels::UnitIndex> BuildUnitIndex(const ConversionMaps& maps, std::uint8_t defaultChar,
                                                   TextForm source);

// The UTF-8 form of each code's UnicodeMap entry; a surrogate unit has EF BF BD.
kernels::Utf8Table BuildUtf8Table(const ConversionMaps& maps);

// The codes of an 8-bit source that give a replacement in this direction.
kernels::CodeFlags ReplacedCodes(const ConversionMaps& maps, ConversionDirection direction);

}  // namespace vkt
