#include "detection/DetectableSet.h"

#include <algorithm>
#include <cctype>

#include "charsets/CharSet.h"

namespace vkt {
namespace {

// The scalar value of the well-formed UTF-8 sequence at `at`, and its length; length 0 for
// a malformed one, and nullopt for a sequence that the end of the sample cuts.
struct Utf8Step {
    char32_t Value = 0;
    std::size_t Length = 0;
};

std::optional<Utf8Step> NextUtf8(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return Utf8Step{lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; value = lead & 0x1Fu; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; value = lead & 0x0Fu; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; value = lead & 0x07u; minimum = 0x10000; }
    else return Utf8Step{};
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0u) != 0x80) return Utf8Step{};
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return Utf8Step{};
    return Utf8Step{value, length};
}

std::u32string ReadUtf8(std::string_view sample) {
    std::u32string text;
    const bool full = sample.size() >= kDetectionSampleSize;
    std::size_t at = HasUtf8Mark(sample) ? 3 : 0;
    while (at < sample.size()) {
        const auto step = NextUtf8(sample, at);
        if (!step && full) break;
        text.push_back(!step || step->Length == 0 ? kNoCharacter : step->Value);
        at += step ? std::max<std::size_t>(step->Length, 1) : 1;
    }
    return text;
}

std::u32string ReadUtf16(std::string_view sample) {
    std::u32string text;
    const bool full = sample.size() >= kDetectionSampleSize;
    const bool highFirst = sample.starts_with("\xFE\xFF");
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(sample[i]);
        const auto second = static_cast<unsigned char>(sample[i + 1]);
        return highFirst ? static_cast<char32_t>((first << 8) | second) : static_cast<char32_t>(first | (second << 8));
    };
    std::size_t at = HasUtf16Mark(sample) ? 2 : 0;
    while (at + 1 < sample.size()) {
        char32_t value = unitAt(at);
        at += 2;
        if (value >= 0xD800 && value <= 0xDBFF) {
            if (at + 1 >= sample.size() && full) break;
            const char32_t low = at + 1 < sample.size() ? unitAt(at) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        text.push_back(value >= 0xD800 && value <= 0xDFFF ? kNoCharacter : value);
    }
    if (at < sample.size() && !full) text.push_back(kNoCharacter);  // an odd last byte
    return text;
}

}  // namespace

std::string TableKey(std::string_view fileName) {
    std::string key(fileName);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (key.size() > 4 && key.ends_with(".tab")) key.resize(key.size() - 4);
    return key;
}

bool HasUtf16Mark(std::string_view sample) { return sample.starts_with("\xFF\xFE") || sample.starts_with("\xFE\xFF"); }
bool HasUtf8Mark(std::string_view sample) { return sample.starts_with("\xEF\xBB\xBF"); }

DetectableSet EightBitSet(std::string name, const CodeTable& table) {
    DetectableSet set{std::move(name), SetForm::EightBit, {}, {}};
    for (char32_t code = 0; code < 256; ++code) set.Decode[code] = code < 0x80 ? code : kNoCharacter;
    for (std::size_t i = 0; i < table.Count; ++i) set.Decode[table.Entries[i].Code] = table.Entries[i].Unicode;
    return set;
}

DetectableSet BuiltInSet(std::string name, SetForm form) {
    std::string key = name;
    return DetectableSet{std::move(name), form, std::move(key), {}};
}

std::optional<DetectableSet> LoadDetectableSet(FileSystem& files, const CharSet& set) {
    switch (set.Form) {
    case TextForm::Utf16: return BuiltInSet(set.Entry, SetForm::Utf16);
    case TextForm::Utf8: return BuiltInSet(set.Entry, SetForm::Utf8);
    case TextForm::Bytes: break;
    }
    const auto table = LoadCodeTable(files, set.File);
    if (!table) return std::nullopt;
    auto detectable = EightBitSet(set.Entry, *table);
    detectable.Key = TableKey(EntryFileName(set.Entry));
    return detectable;
}

std::u32string ReadSampleAs(std::string_view sample, const DetectableSet& set) {
    switch (set.Form) {
        case SetForm::Utf8: return ReadUtf8(sample);
        case SetForm::Utf16: return ReadUtf16(sample);
        case SetForm::EightBit: break;
    }
    std::u32string text;
    text.reserve(sample.size());
    for (const char byte : sample) text.push_back(set.Decode[static_cast<unsigned char>(byte)]);
    return text;
}

}  // namespace vkt
