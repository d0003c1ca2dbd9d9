#include "LanguageFile.h"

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

// Lines after the 40 texts, from firstLine on, each into its text when the file has it.
void ReadAddedLines(const std::vector<std::string>& lines, std::size_t firstLine,
                    std::initializer_list<std::string*> inOrder) {
    std::size_t line = firstLine;
    for (std::string* text : inOrder) {
        if (line < lines.size() && !lines[line].empty()) *text = ExpandLineBreaks(lines[line]);
        ++line;
    }
}

constexpr std::size_t kFirstDetectionLine = kInterfaceTextCount + 1;
constexpr std::size_t kFirstGuardLine = kFirstDetectionLine + 3;
constexpr std::size_t kFirstWindowReportLine = kFirstGuardLine + 4;
constexpr std::size_t kFirstRepairLine = kFirstWindowReportLine + 2;

// The added texts of the file at path, taken from its lines by fromLines; English when there
// is no file or it cannot be read.
template <typename Texts>
Texts ReadAddedTexts(FileSystem& files, const std::optional<std::string>& path,
                     Texts (*fromLines)(const std::vector<std::string>&)) {
    const auto content = path ? ReadWholeFile(files, *path) : std::nullopt;
    return content ? fromLines(SplitLanguageLines(SavedTextAsUtf8(*content))) : Texts{};
}

}  // namespace

DetectionTexts LanguageDetectionTexts(const std::vector<std::string>& lines) {
    DetectionTexts texts;
    ReadAddedLines(lines, kFirstDetectionLine, {&texts.Action, &texts.NotText, &texts.Unreadable});
    return texts;
}

GuardTexts LanguageGuardTexts(const std::vector<std::string>& lines) {
    GuardTexts texts;
    ReadAddedLines(lines, kFirstGuardLine, {&texts.ReadsAs, &texts.NotAs, &texts.ConvertAnyway, &texts.Caption});
    return texts;
}

GuardTexts ReadGuardTexts(FileSystem& files, const std::optional<std::string>& path) {
    return ReadAddedTexts(files, path, &LanguageGuardTexts);
}

DetectionTexts ReadDetectionTexts(FileSystem& files, const std::optional<std::string>& path) {
    return ReadAddedTexts(files, path, &LanguageDetectionTexts);
}

WindowReportTexts LanguageWindowReportTexts(const std::vector<std::string>& lines) {
    WindowReportTexts texts;
    ReadAddedLines(lines, kFirstWindowReportLine, {&texts.ReplacedCharacters, &texts.HelpPageNotOpened});
    return texts;
}

WindowReportTexts ReadWindowReportTexts(FileSystem& files, const std::optional<std::string>& path) {
    return ReadAddedTexts(files, path, &LanguageWindowReportTexts);
}

RepairTexts LanguageRepairTexts(const std::vector<std::string>& lines) {
    RepairTexts texts;
    ReadAddedLines(lines, kFirstRepairLine, {&texts.Action, &texts.Found, &texts.NothingToRepair, &texts.NextConvertRepairs});
    return texts;
}

RepairTexts ReadRepairTexts(FileSystem& files, const std::optional<std::string>& path) {
    return ReadAddedTexts(files, path, &LanguageRepairTexts);
}

}  // namespace vkt
