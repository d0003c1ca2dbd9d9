/*
 * Builds the character sets that detection compares and reads a sample through one of them into
 * code points. A catalogue entry becomes either a built-in Unicode form or a 256-place table with
 * a key for preference, and ReadSampleAs then chooses the reader by the set's form. What a set
 * cannot read becomes kNoCharacter instead of an error, so that the caller can count it.
 */
#include "detection/DetectableSet.h"

#include <algorithm>
#include <cctype>

#include "charsets/CharSet.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

// Each byte of an ill-formed sequence stands for no character of its own.
std::u32string ReadUtf8(std::string_view sample) {
    std::u32string text;
    const bool full = sample.size() >= kDetectionSampleSize;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sample.data());
    std::size_t at = HasUtf8Mark(sample) ? 3 : 0;
    while (at < sample.size()) {
        const text::Utf8Step step = text::ReadUtf8(bytes + at, sample.size() - at, !full);
        if (step.Length == 0) break;  // cut by the end of a sample that the file goes on after
        if (step.WellFormed) text.push_back(step.Scalar);
        else text.append(step.Length, kNoCharacter);
        // Moves past ill-formed bytes too, so that reading takes up again right behind them.
        at += step.Length;
    }
    return text;
}

// Pairs surrogates itself: D83D DE00 gives the one character U+1F600, while D83D 0041 gives
// kNoCharacter and then "A", since a unit that is no low surrogate is left for the next round.
std::u32string ReadUtf16(std::string_view sample) {
    std::u32string text;
    const bool full = sample.size() >= kDetectionSampleSize;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sample.data());
    // Without a mark, the zero bytes say the order, as the conversion reads it.
    const auto order = sample.starts_with("\xFE\xFF")   ? text::UnitOrder::HighByteFirst
                       : sample.starts_with("\xFF\xFE") ? text::UnitOrder::LowByteFirst
                                                        : text::GuessUnitOrder(bytes, sample.size());
    const std::size_t units = sample.size() / 2;
    const auto unitAt = [&](std::size_t k) { return text::UnitAt(bytes, k, order); };
    std::size_t i = HasUtf16Mark(sample) ? 1 : 0;
    while (i < units) {
        char32_t value = unitAt(i++);
        if (text::IsHighSurrogate(value)) {
            // In a shorter sample the lone high surrogate goes on to become kNoCharacter below.
            if (i >= units && full) break;
            if (i < units && text::IsLowSurrogate(unitAt(i))) value = text::CombineSurrogates(value, unitAt(i++));
        }
        text.push_back(text::IsSurrogate(value) ? kNoCharacter : value);
    }
    if (sample.size() % 2 != 0 && !full) text.push_back(kNoCharacter);  // an odd last byte
    return text;
}

}  // namespace

std::string TableKey(std::string_view fileName) {
    std::string key(fileName);
    // Taking unsigned char keeps bytes above 7F from reaching tolower as negative values, which it
    // does not allow.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Works on the lowered name, so "CP1252.TAB" gives "cp1252"; a name that is just ".tab" stays
    // whole rather than becoming an empty key.
    if (key.size() > 4 && key.ends_with(".tab")) key.resize(key.size() - 4);
    return key;
}

bool HasUtf16Mark(std::string_view sample) { return sample.starts_with("\xFF\xFE") || sample.starts_with("\xFE\xFF"); }
bool HasUtf8Mark(std::string_view sample) { return sample.starts_with("\xEF\xBB\xBF"); }

DetectableSet EightBitSet(std::string name, const CodeTable& table) {
    DetectableSet set{std::move(name), TextForm::Bytes, {}, {}};
    for (char32_t code = 0; code < 256; ++code) set.Decode[code] = code < 0x80 ? code : kNoCharacter;
    // Has to follow the loop above, which would otherwise overwrite the table's entries.
    for (std::size_t i = 0; i < table.Count; ++i) set.Decode[table.Entries[i].Code] = table.Entries[i].Unicode;
    return set;
}

DetectableSet BuiltInSet(std::string name, TextForm form) {
    // Copied first, because the braces below are evaluated from left to right and name is moved
    // from before the key is filled.
    std::string key = name;
    return DetectableSet{std::move(name), form, std::move(key), {}};
}

DetectableSet TableSet(std::string entry, const CodeTable& table) {
    // Taken before entry is moved away; EightBitSet leaves Key empty.
    std::string key = TableKey(EntryFileName(entry));
    auto detectable = EightBitSet(std::move(entry), table);
    detectable.Key = std::move(key);
    return detectable;
}

std::optional<DetectableSet> LoadDetectableSet(FileSystem& files, const CharSet& set) {
    // A big-endian text is UNICODE's to read: without a mark its zero bytes tell its order.
    if (IsBigEndianSet(set.Entry)) return std::nullopt;
    // Built-in sets return before the table is loaded, and their key is the entry as it is
    // spelled, not lowered.
    if (set.IsBuiltIn()) return BuiltInSet(set.Entry, set.Form);
    const auto table = LoadCodeTable(files, set.File);
    if (!table) return std::nullopt;
    return TableSet(set.Entry, *table);
}

std::vector<DetectableSet> LoadDetectableSets(FileSystem& files, const DataFolders& folders,
                                              const std::vector<std::string>& entries) {
    std::vector<DetectableSet> sets;
    for (const auto& entry : entries) {
        if (auto set = LoadDetectableSet(files, ResolveCharSet(files, folders, entry))) sets.push_back(std::move(*set));
    }
    return sets;
}

std::u32string ReadSampleAs(std::string_view sample, const DetectableSet& set) {
    switch (set.Form) {
        case TextForm::Utf8: return ReadUtf8(sample);
        case TextForm::Utf16: return ReadUtf16(sample);
        case TextForm::Bytes: break;
    }
    std::u32string text;
    text.reserve(sample.size());
    // Gives one character for each byte, so positions in the text and the sample agree. The cast
    // keeps a byte such as E9 from becoming a negative index where char is signed.
    for (const char byte : sample) text.push_back(set.Decode[static_cast<unsigned char>(byte)]);
    return text;
}

}  // namespace vkt
