/*
 * Makes control characters visible before text reaches a terminal, as shell quoting for names and
 * as plain escapes for other text.
 */
#include "cli/TerminalText.h"

#include <algorithm>
#include <cstdio>

namespace vkt {
namespace {

bool IsControl(char c) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass for a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string EscapeOf(char c) {
    switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: break;
    }
    char octal[8];
    // Three digits at all times, so a digit that follows is not read as part of the escape.
    std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return octal;
}

}  // namespace

std::string QuotedForTerminal(const std::string& name) {
    if (std::none_of(name.begin(), name.end(), IsControl)) return name;
    std::string quoted = "'";
    for (const char c : name) {
        if (IsControl(c)) {
            // Closes the quoted part, adds the escape in its own $'...' and opens the next part;
            // the final quote after the loop closes the last one.
            quoted += "'$'" + EscapeOf(c) + "''";
        } else if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += "'";
    return quoted;
}

std::string EscapedForTerminal(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) escaped += IsControl(c) ? EscapeOf(c) : std::string(1, c);
    return escaped;
}

}  // namespace vkt
