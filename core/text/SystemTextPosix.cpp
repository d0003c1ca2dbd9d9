/*
 * Returns the bytes unchanged, as a copy the caller owns.
 */
#include "text/SystemText.h"

namespace vkt {

std::string AnsiCodePageToUtf8(std::string_view text) { return std::string(text); }

}  // namespace vkt
