/*
 * Feeds texts piece by piece to the line-end rewriter and the line-end survey and compares the
 * bytes or the name that come out. Rewritten sends its pieces through one rewriter, so what that
 * carries over from one piece to the next is part of the result. Units turns ASCII into two-byte
 * units of either order, which lets the same texts check the UTF-16 form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/LineEnds.h"

namespace vkt {
namespace {

using text::UnitOrder;

std::string Rewritten(LineEnd target, TextForm form, UnitOrder order, const std::vector<std::string>& pieces) {
    LineEndRewriter rewriter(target, form, order);
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Only the last piece carries the flag that the input ends, since a CR that closes an
        // earlier piece may still be followed by its LF.
        rewriter.Rewrite(reinterpret_cast<const std::uint8_t*>(pieces[i].data()), pieces[i].size(), i + 1 == pieces.size(),
                         out);
    }
    return std::string(out.begin(), out.end());
}

std::string Units(const std::string& ascii, UnitOrder order) {
    std::string units;
    for (const char c : ascii) {
        // The braces make a string of two characters; parentheses would take the first argument as
        // a count.
        units += order == UnitOrder::LowByteFirst ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return units;
}

// CR LF, a lone CR and a lone LF are each one line end, also when a piece ends between CR and LF.
TEST(LineEndRewriter, WritesEveryLineEndAsAsked) {
    // Both cuts fall between a CR and its LF. After "e" come CR, CR LF and LF, three line ends in
    // all, so the LF form ends in "e\n\n\n".
    const std::vector<std::string> mixed = {"a\r\nb\nc\rd\r", "\ne\r\r", "\n\n"};
    EXPECT_EQ(Rewritten(LineEnd::Lf, TextForm::Bytes, UnitOrder::LowByteFirst, mixed), "a\nb\nc\nd\ne\n\n\n");
    EXPECT_EQ(Rewritten(LineEnd::CrLf, TextForm::Utf8, UnitOrder::LowByteFirst, mixed),
              "a\r\nb\r\nc\r\nd\r\ne\r\n\r\n\r\n");
    EXPECT_EQ(Rewritten(LineEnd::Cr, TextForm::Bytes, UnitOrder::LowByteFirst, mixed), "a\rb\rc\rd\re\r\r\r");
    // The last piece may be empty: the CR before it still comes out, as one line end.
    EXPECT_EQ(Rewritten(LineEnd::Lf, TextForm::Bytes, UnitOrder::LowByteFirst, {"x\r", ""}), "x\n");
    EXPECT_EQ(Rewritten(LineEnd::CrLf, TextForm::Bytes, UnitOrder::LowByteFirst, {"x\r"}), "x\r\n");
    for (const auto order : {UnitOrder::LowByteFirst, UnitOrder::HighByteFirst}) {
        const std::vector<std::string> pieces = {Units("a\r", order), Units("\nb\rc\n", order)};
        EXPECT_EQ(Rewritten(LineEnd::CrLf, TextForm::Utf16, order, pieces), Units("a\r\nb\r\nc\r\n", order));
        // A unit whose one byte is 0A or 0D is no line end.
        const std::string notLineEnds = order == UnitOrder::LowByteFirst ? std::string("\x0A\x04\x0D\x20", 4)
                                                                          : std::string("\x04\x0A\x20\x0D", 4);
        EXPECT_EQ(Rewritten(LineEnd::Cr, TextForm::Utf16, order, {notLineEnds}), notLineEnds);
    }
}

TEST(LineEndSurvey, NamesTheLineEndsOfAText) {
    // Add is never told which piece is the last, so a CR at the very end must count once Kind is
    // asked: "a\r" is CR, while "b\r" followed by "\n" is CR LF and not mixed.
    const std::vector<std::pair<std::vector<std::string>, std::string_view>> cases = {
        {{"a\r\nb\r", "\n"}, "CR LF"}, {{"a\nb\n"}, "LF"}, {{"a\rb\r"}, "CR"}, {{"a\r\nb\n"}, "mixed"},
        {{"a\rb\r\n"}, "mixed"},       {{"ab"}, ""},       {{"a\r"}, "CR"},
    };
    for (const auto& [pieces, name] : cases) {
        LineEndSurvey survey(TextForm::Bytes, UnitOrder::LowByteFirst);
        for (const auto& piece : pieces) survey.Add(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
        EXPECT_EQ(LineEndName(survey.Kind()), name) << pieces.front();
    }
    LineEndSurvey units(TextForm::Utf16, UnitOrder::HighByteFirst);
    const std::string text = Units("a\r\nb\r\n", UnitOrder::HighByteFirst);
    units.Add(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(LineEndName(units.Kind()), "CR LF");
    EXPECT_EQ(ParseLineEnd("CRLF"), LineEnd::CrLf);
    EXPECT_EQ(ParseLineEnd("lf"), LineEnd::Lf);
    EXPECT_EQ(ParseLineEnd("Cr"), LineEnd::Cr);
    EXPECT_EQ(ParseLineEnd("cr-lf"), std::nullopt);
}

}  // namespace
}  // namespace vkt
