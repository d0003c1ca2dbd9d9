// Texts that earlier versions of the program saved (language files, the settings file) were
// written in the system's ANSI code page; this version reads and writes UTF-8. A text that
// is valid UTF-8 is taken as it is, any other is read in the ANSI code page, so that the files
// of an existing installation keep working.
#pragma once

#include <string>
#include <string_view>

namespace vkt {

bool IsValidUtf8(std::string_view text);

// The text in UTF-8: as it is when it is valid UTF-8, else read in the ANSI code page.
std::string SavedTextAsUtf8(std::string text);

// The system's ANSI code page to UTF-8. On Linux that code page is the locale's encoding,
// UTF-8, and the bytes stay as they are.
std::string AnsiCodePageToUtf8(std::string_view text);

}  // namespace vkt
