// Names and quoted lines on their way to a terminal, where a control character would move the
// cursor, change colours or begin a line of its own: they are shown escaped, as GNU tools show
// them, so that no name can forge a line of the program's messages.
#pragma once

#include <string>

namespace vkt {

// A name without control characters as it is; one with them in single quotes, each control
// character as $'\n' or $'\033' between the quoted parts ('new'$'\n''line.txt').
std::string QuotedForTerminal(const std::string& name);

// Each control character of the text as its escape (\n, \t, \033); the rest as it is.
std::string EscapedForTerminal(const std::string& text);

}  // namespace vkt
