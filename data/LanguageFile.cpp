/*
 * Converts a language file to UTF-8, splits it into lines and maps these to interface texts by
 * line number. The first 40 texts and the added ones take separate paths that treat a short file
 * differently: the former repeat its last line, the latter keep their English text.
 */
#include "data/LanguageFile.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "text/SystemText.h"

namespace vkt {

std::vector<std::string> SplitLanguageLines(std::string_view content) {
    content = content.substr(0, content.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", start), content.size());
        // Empty lines are kept because texts are found by line number: "a", CR LF, CR LF, "b"
        // gives "a", "" and "b". A line end that closes the content adds no empty line after it.
        lines.emplace_back(content.substr(start, end - start));
        if (end == content.size()) break;
        start = end + 1;
        if (content[end] == '\r' && start < content.size() && content[start] == '\n') ++start;
    }
    return lines;
}

std::string ExpandLineBreaks(std::string_view line) {
    std::string expanded;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '|' && i + 1 < line.size() && line[i + 1] == '|') {
            expanded += "\n\r";
            // Passes the second bar, so "|||" becomes one line break and a single "|".
            ++i;
        } else {
            expanded += line[i];
        }
    }
    return expanded;
}

std::vector<std::string> LanguageTexts(const std::vector<std::string>& lines) {
    std::vector<std::string> texts;
    if (lines.empty()) return texts;
    for (std::size_t k = 1; k <= kInterfaceTextCount; ++k) {
        const std::size_t line = std::min(k, lines.size() - 1);
        texts.push_back(line == 0 ? lines[0] : ExpandLineBreaks(lines[line]));
    }
    return texts;
}

std::optional<std::vector<std::string>> ReadLanguageFile(FileSystem& files, const std::string& path) {
    const auto content = ReadWholeFile(files, path);
    if (!content) return std::nullopt;
    return LanguageTexts(SplitLanguageLines(SavedTextAsUtf8(*content)));
}

void ApplyLanguageTexts(const std::vector<std::string>& texts, InterfaceTexts& target) {
    for (std::size_t k = 1; k <= texts.size() && k <= kInterfaceTextCount; ++k) InterfaceText(target, k) = texts[k - 1];
}

namespace {

// Lines after the 40, from line 41 on, each into its text when the file has it.
void ReadAddedLines(const std::vector<std::string>& lines, std::initializer_list<std::string*> inOrder) {
    std::size_t line = kInterfaceTextCount + 1;
    for (std::string* text : inOrder) {
        if (line < lines.size() && !lines[line].empty()) *text = ExpandLineBreaks(lines[line]);
        // Counts on even when a line is missing or empty, so the later texts keep their own line
        // numbers.
        ++line;
    }
}

}  // namespace

AddedTexts LanguageAddedTexts(const std::vector<std::string>& lines) {
    AddedTexts texts;
    // These are references into texts, so the pointers below fill the result itself; the names
    // follow the member order of AddedTexts.
    auto& [detection, guard, report, repair] = texts;
    ReadAddedLines(lines, {&detection.Action, &detection.NotText, &detection.Unreadable,
                           &guard.ReadsAs, &guard.NotAs, &guard.ConvertAnyway, &guard.Caption,
                           &report.ReplacedCharacters, &report.HelpPageNotOpened,
                           &repair.Action, &repair.Found, &repair.NothingToRepair, &repair.NextConvertRepairs});
    guard.NotText = detection.NotText;
    return texts;
}

AddedTexts ReadAddedTexts(FileSystem& files, const std::optional<std::string>& path) {
    const auto content = path ? ReadWholeFile(files, *path) : std::nullopt;
    return content ? LanguageAddedTexts(SplitLanguageLines(SavedTextAsUtf8(*content))) : AddedTexts{};
}

}  // namespace vkt
