// The first lines of a file as a character set reads them, to be shown before converting so
// that a wrong choice of set is seen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "detection/DetectableSet.h"

namespace vkt {

// The sample's first `lines` lines read in the set, in UTF-8, joined by LF. CR LF, a lone CR
// and a lone LF each end a line; a line longer than `width` characters is cut and ends in
// "…"; controls other than TAB, and codes the set does not define, show as U+FFFD.
std::string PreviewSample(std::string_view sample, const DetectableSet& set, std::size_t lines, std::size_t width);

}  // namespace vkt
