// Language files ("*.lng"): line 0 names the language, lines 1 to 40 hold the interface
// texts in their order; "||" stands for a line break in every line after line 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"
#include "InterfaceTexts.h"

namespace vkt {

// Lines end at CR LF, a lone CR or a lone LF; a NUL ends the text.
std::vector<std::string> SplitLanguageLines(std::string_view content);

// Every "||", from left to right, becomes LF CR.
std::string ExpandLineBreaks(std::string_view line);

// The 40 texts that the lines give: text k from line k, or from the last line when the
// file is shorter. Empty when there are no lines.
std::vector<std::string> LanguageTexts(const std::vector<std::string>& lines);

// nullopt when the file cannot be read; an empty list when it has no lines.
std::optional<std::vector<std::string>> ReadLanguageFile(FileSystem& files, const std::string& path);

// Puts the 40 texts into the set.
void ApplyLanguageTexts(const std::vector<std::string>& texts, InterfaceTexts& target);

}  // namespace vkt
