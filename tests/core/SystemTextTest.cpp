/*
 * Checks that IsValidUtf8 accepts well-formed sequences and refuses cut, overlong, surrogate and
 * too large ones, and that SavedTextAsUtf8 returns UTF-8 unchanged, while the result for other
 * bytes depends on the platform and its ANSI code page.
 */
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "text/SystemText.h"

namespace vkt {
namespace {

TEST(SystemText, Utf8IsValidOnlyInItsShortestFormsUpToU10FFFF) {
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},           {"plain", true},           {"\xC3\xA9", true},         {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true}, {"\xF4\x8F\xBF\xBF", true}, {"\xC3", false},    {"\xE2\x82", false},
        {"\x80", false},      {"\xC0\x80", false},       {"\xE0\x80\xAF", false},    {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {"\xFF", false},    {"ok\xC3(", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(SystemText, SavedTextInUtf8StaysAsItIs) {
    for (const std::string text : {"", "Gr\xC3\xBC\xC3\x9F" "e", "\xD0\x9F\xD1\x80\xD0\xB8"}) {
        EXPECT_EQ(SavedTextAsUtf8(text), text);
    }
}

TEST(SystemText, OtherSavedTextIsReadInTheAnsiCodePage) {
    // The literal is split because a hex escape takes all the hex digits that follow it: with the
    // e joined on, \xDFe would be one escape too large for a char.
    const std::string saved = "Gr\xFC\xDF" "e";  // Windows-1252
#ifdef _WIN32
    if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << ::GetACP() << ", not 1252";
    EXPECT_EQ(SavedTextAsUtf8(saved), "Gr\xC3\xBC\xC3\x9F" "e");
#else
    // The locale's encoding is UTF-8: bytes that are no UTF-8 stay as they are.
    EXPECT_EQ(SavedTextAsUtf8(saved), saved);
#endif
}

}  // namespace
}  // namespace vkt
