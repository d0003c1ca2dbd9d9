/*
 * Reads the whole sample in the set first, then walks its characters once, keeping what fits the
 * given lines and width and writing it as UTF-8.
 */
#include "detection/SamplePreview.h"

#include <cstdint>

#include "text/Unicode.h"

namespace vkt {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
    std::uint8_t bytes[4];
    out.append(reinterpret_cast<const char*>(bytes), text::PutUtf8(bytes, c));
}

char32_t Shown(char32_t c) {
    if (c == kNoCharacter || c > text::kLastScalar) return text::kReplacementCharacter;
    if (c == '\t') return c;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return text::kReplacementCharacter;
    return c;
}

}  // namespace

std::string PreviewSample(std::string_view sample, const DetectableSet& set, std::size_t lines, std::size_t width) {
    const std::u32string text = ReadSampleAs(sample, set);
    std::string out;
    std::size_t line = 0;
    std::size_t column = 0;
    for (std::size_t i = 0; i < text.size() && line < lines; ++i) {
        const char32_t c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            // No LF follows the last line allowed: with two lines, "a\nb\nc" gives "a\nb".
            if (++line < lines) out.push_back('\n');
            column = 0;
            continue;
        }
        // Equality holds once a line, as column counts on past the width: at width 3, "abcde"
        // gives "abc…", four characters.
        if (column == width) AppendUtf8(out, U'…');
        if (column++ >= width) continue;
        AppendUtf8(out, Shown(c));
    }
    return out;
}

}  // namespace vkt
