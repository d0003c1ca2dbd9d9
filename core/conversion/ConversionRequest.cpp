#include "conversion/ConversionRequest.h"

namespace vkt {

std::string StripQuotes(std::string_view text) {
    if (text.starts_with('"')) text.remove_prefix(1);
    if (text.ends_with('"')) text.remove_suffix(1);
    return std::string(text);
}

std::string BackupNameOf(std::string_view sourceName) { return std::string(sourceName) + ".bak"; }

}  // namespace vkt
