#include "text/Replacements.h"

#include <cstdio>

namespace vkt {
namespace {

std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace

std::string DescribeFirstReplaced(const ReplacementReport& report) {
    switch (report.Kind) {
    case ReplacedKind::Unmapped: return "U+" + Hex(report.Value, 4);
    case ReplacedKind::Undefined: return "code " + Hex(report.Value, 2);
    case ReplacedKind::IllFormed:
        if (report.Value > 0xFF) return "ill-formed U+" + Hex(report.Value, 4);
        return "ill-formed byte " + Hex(report.Value, 2);
    }
    return {};
}

}  // namespace vkt
