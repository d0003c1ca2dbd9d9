// Letters and their marks: a character taken apart into its canonical decomposition, and a
// letter put together with the marks that follow it, as canonical composition (NFC) does,
// but only into the characters that a caller can write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vkt::text {

// 0 for a starter (a letter, a digit, a blank), else the class that orders marks.
std::uint8_t CombiningClass(char32_t c);

// The character that canonical composition makes of the two, if any.
std::optional<char32_t> ComposePair(char32_t first, char32_t second);

// True for a mark that canonical composition joins to some letter (U+0301, not the Hebrew
// points, whose composites are all excluded).
bool ComposesWithLetters(char32_t mark);

// The full canonical decomposition: a starter and its marks in canonical order; the
// character alone if it has none.
std::u32string Decompose(char32_t c);

// Sorts each run of marks by combining class, keeping the order of marks of one class.
void PutInCanonicalOrder(std::u32string& text);

// Composes a starter with the marks after it in cluster: each mark that no mark left
// standing before it blocks joins the letter when the pair composes into a character that
// allowed accepts. Returns the letter followed by the marks left standing.
template <typename Allowed>
std::u32string ComposeCluster(std::u32string_view cluster, Allowed allowed) {
    if (cluster.empty()) return {};
    char32_t letter = cluster.front();
    std::u32string standing;
    int lastStandingClass = -1;
    for (const char32_t mark : cluster.substr(1)) {
        const int markClass = CombiningClass(mark);
        const bool blocked = lastStandingClass >= 0 && (lastStandingClass >= markClass || markClass == 0);
        const std::optional<char32_t> composite = blocked ? std::nullopt : ComposePair(letter, mark);
        if (composite && allowed(*composite)) {
            letter = *composite;
        } else {
            standing += mark;
            lastStandingClass = markClass;
        }
    }
    return letter + standing;
}

}  // namespace vkt::text
