#include "detection/SamplePreview.h"

namespace vkt {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char32_t Shown(char32_t c) {
    if (c == kNoCharacter || c > 0x10FFFF) return kReplacement;
    if (c == '\t') return c;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return kReplacement;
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
            if (++line < lines) out.push_back('\n');
            column = 0;
            continue;
        }
        if (column == width) AppendUtf8(out, U'…');
        if (column++ >= width) continue;
        AppendUtf8(out, Shown(c));
    }
    return out;
}

}  // namespace vkt
