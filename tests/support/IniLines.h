// The settings file is written with the system's line end: CR LF on Windows.
#pragma once

#include <string>

namespace vkt::test {

// The text with each LF as the settings file on this system ends its lines.
inline std::string IniLines(std::string text) {
#ifdef _WIN32
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
#endif
    return text;
}

}  // namespace vkt::test
