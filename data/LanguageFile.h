// Language files ("*.lng"): line 0 names the language, lines 1 to 40 hold the interface
// texts in their order, lines 41 to 43 the texts of detection, lines 44 to 47 the question of
// the check before converting in place, lines 48 and 49 what the window says about replaced
// characters and the help page, lines 50 to 53 the window's repair of mis-read text; "||" stands for a line break in every line after line 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/FileSystem.h"
#include "data/InterfaceTexts.h"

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

// The texts of detecting the source's set come after the 40 (lines 41 to 43).
struct DetectionTexts {
    std::string Action = "Detect from the source file";
    std::string NotText = "The source file does not read as text in any of the character sets.";
    std::string Unreadable = "The source file cannot be read.";
};

// Lines 48 and 49: what the window says about a conversion that replaced characters ("%1"
// their count, "%2" and "%3" the line and column of the first, "%4" what it was), and where
// the help page is when it cannot be opened ("%1").
struct WindowReportTexts {
    std::string ReplacedCharacters = "Characters that could not be converted: %1 (first at line %2, column %3, %4)";
    std::string HelpPageNotOpened = "The help page could not be opened. It is here:\n\r%1";
};

// Lines 50 to 53: the source field's action that repairs mis-read text, the line that says
// what was found ("%1" the mis-readings, each as the set the text was written in, an arrow and
// the set it was read in), and the boxes of the action.
struct RepairTexts {
    std::string Action = "Repair mis-read text";
    std::string Found = "Mis-read text (written in → read as): %1";
    std::string NothingToRepair = "The source file has no mis-read text to repair.";
    std::string NextConvertRepairs = "The next Convert repairs the source file.";
};

// The texts after the 40, in the order of their lines: detection, the question of the check
// before converting in place (lines 44 to 47), the window's reports, repair. Files made before
// a text existed end before its line, so a missing or empty line keeps its English text rather
// than repeating the file's last line.
struct AddedTexts {
    DetectionTexts Detection;
    GuardTexts Guard;
    WindowReportTexts Report;
    RepairTexts Repair;
};

AddedTexts LanguageAddedTexts(const std::vector<std::string>& lines);

// English when there is no language file or it cannot be read.
AddedTexts ReadAddedTexts(FileSystem& files, const std::optional<std::string>& path);

}  // namespace vkt
