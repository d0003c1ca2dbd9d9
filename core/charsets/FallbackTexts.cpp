/*
 * Turns the lines of a fallback file into a map from a character to its candidate texts, and
 * merges the files of the search folders. ParseFallbackLine alone decides what counts as an entry;
 * IsFallbackFault calls it again to sort the rejected lines, so the two cannot disagree. Loading
 * keeps just the merged map: the entry count and faulty lines that ReadFallbackFile collects are
 * dropped there.
 */
#include "charsets/FallbackTexts.h"

#include "charsets/CodeTable.h"
#include "io/LineReader.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

constexpr std::size_t kMinDigits = 4;
constexpr std::size_t kMaxDigits = 6;
constexpr char32_t kLastScalar = 0x10FFFF;

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::optional<char32_t> ParseCodePoint(std::string_view digits) {
    // At most six digits keep the value at or below FFFFFF, so the multiplication below can't
    // overflow; "00AB" gives 10 * 16 + 11 = 171.
    if (digits.size() < kMinDigits || digits.size() > kMaxDigits) return std::nullopt;
    char32_t value = 0;
    for (const char c : digits) {
        const bool digit = c >= '0' && c <= '9';
        const bool upper = c >= 'A' && c <= 'F';
        const bool lower = c >= 'a' && c <= 'f';
        if (!digit && !upper && !lower) return std::nullopt;
        value = value * 16 + static_cast<char32_t>(digit ? c - '0' : upper ? c - 'A' + 10 : c - 'a' + 10);
    }
    if (value > kLastScalar || text::IsSurrogate(value)) return std::nullopt;
    return value;
}

std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
    std::u32string decoded;
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size();) {
        const text::Utf8Step step = text::ReadUtf8(in + at, bytes.size() - at, true);
        // One ill-formed sequence rejects the whole text, and with it the line.
        if (!step.WellFormed) return std::nullopt;
        decoded.push_back(static_cast<char32_t>(step.Scalar));
        at += step.Length;
    }
    return decoded;
}

}  // namespace

std::optional<FallbackLine> ParseFallbackLine(std::string_view line) {
    if (IsCodeTableComment(line)) return std::nullopt;
    const std::size_t separator = line.find_first_of(" \t");
    if (separator == std::string_view::npos) return std::nullopt;
    const auto character = ParseCodePoint(line.substr(0, separator));
    if (!character) return std::nullopt;
    // Only one separator is consumed, so a second blank after the code point belongs to the text.
    std::string_view textBytes = line.substr(separator + 1);
    // The size check keeps a lone quote as literal text; two quotes give an empty text, which is
    // an entry, while nothing at all after the separator is not.
    if (textBytes.size() >= 2 && textBytes.front() == '"' && textBytes.back() == '"') {
        textBytes = textBytes.substr(1, textBytes.size() - 2);
    } else if (textBytes.empty()) {
        return std::nullopt;
    }
    auto text = DecodeUtf8(textBytes);
    if (!text) return std::nullopt;
    return FallbackLine{*character, std::move(*text)};
}

bool IsFallbackFault(std::string_view line) {
    return !IsCodeTableComment(line) && !IsBlank(line) && !ParseFallbackLine(line);
}

void FallbackTexts::Override(const FallbackTexts& later) {
    // Replaces the whole list: three shipped texts and one of the user's leave one.
    for (const auto& [character, texts] : later.Texts) Texts[character] = texts;
}

FallbackFileReading ReadFallbackFile(FileHandle& file) {
    FallbackFileReading reading;
    LineReader reader(file);
    std::uint64_t number = 0;
    while (const auto line = reader.Next()) {
        // Counts comments and blank lines too, so that a fault's number matches the file's.
        ++number;
        if (auto entry = ParseFallbackLine(*line)) {
            ++reading.EntryLines;
            reading.Fallbacks.Texts[entry->Character].push_back(std::move(entry->Text));
        } else if (IsFallbackFault(*line)) {
            reading.Faults.emplace_back(number, *line);
        }
    }
    return reading;
}

FallbackTexts LoadFallbackTexts(FileSystem& files, const DataFolders& folders) {
    FallbackTexts texts;
    const auto order = folders.SearchOrder();
    // The program folder comes last in the search order and first in the overriding.
    for (auto folder = order.rbegin(); folder != order.rend(); ++folder) {
        auto file = files.OpenForReading(*folder + std::string(kFallbackFileName));
        if (file) texts.Override(ReadFallbackFile(*file).Fallbacks);
    }
    return texts;
}

}  // namespace vkt
