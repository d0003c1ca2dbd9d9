#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/TextPosition.h"

namespace vkt {
namespace {

struct PositionCase {
    std::string Name;
    TextForm Form;
    kernels::UnitOrder Order;
    std::vector<std::string> Pieces;  // advanced over one after the other
    std::uint64_t Line;
    std::uint64_t Column;
};

using kernels::UnitOrder;

// Lines and columns in characters, over texts given in pieces; in UTF-16 only a whole newline
// unit ends a line (not a 0A byte of another unit), and a surrogate pair is one character
// even when a piece ends between its halves.
TEST(TextPosition, CountsLinesAndCharacters) {
    const std::vector<PositionCase> cases{
        {"8-bit", TextForm::Bytes, UnitOrder::LowByteFirst, {"ab\r\ncd", "e\nfg"}, 3, 3},
        {"8-bit without newline", TextForm::Bytes, UnitOrder::LowByteFirst, {"abc", "de"}, 1, 6},
        {"8-bit newline last", TextForm::Bytes, UnitOrder::LowByteFirst, {"ab\n", "\n"}, 3, 1},
        {"UTF-8 sequences are one character", TextForm::Utf8, UnitOrder::LowByteFirst,
         {"\xD0\x96\n\xD0\x96\xE2\x82\xAC", "x\xF0\x9F\x98\x80"}, 2, 5},
        {"UTF-16 little-endian", TextForm::Utf16, UnitOrder::LowByteFirst,
         {std::string("a\0\n\0b\0", 6), std::string("\x0A\x04\x41\x0A", 4)}, 2, 4},
        {"UTF-16 big-endian", TextForm::Utf16, UnitOrder::HighByteFirst,
         {std::string("\0a\0\n\x0A\0", 6), std::string("\x04\x0A\0\n\0b", 6)}, 3, 2},
        {"UTF-16 pair across pieces", TextForm::Utf16, UnitOrder::LowByteFirst,
         {std::string("\n\0\x3D\xD8", 4), std::string("\x00\xDE" "c\0", 4)}, 2, 3},
        {"8-bit lone CR", TextForm::Bytes, UnitOrder::LowByteFirst, {"ab\rcd\r", "e"}, 3, 2},
        {"8-bit CR LF across pieces", TextForm::Bytes, UnitOrder::LowByteFirst, {"ab\r", "\ncd\r\n\r\n", "x"}, 4, 2},
        {"8-bit mixed", TextForm::Bytes, UnitOrder::LowByteFirst, {"a\r\nb\nc\rd\n\re"}, 6, 2},
        {"UTF-8 lone CR", TextForm::Utf8, UnitOrder::LowByteFirst, {"\xD0\x96\r\xD0\x96x"}, 2, 3},
        {"UTF-16 lone CR and CR LF across pieces", TextForm::Utf16, UnitOrder::LowByteFirst,
         {std::string("a\0\r\0b\0\r\0", 8), std::string("\n\0c\0\r\0", 6)}, 4, 1},
        {"UTF-16 big-endian CR", TextForm::Utf16, UnitOrder::HighByteFirst,
         {std::string("\0a\0\r\0b\0\r\0\n\0c", 12)}, 3, 2},
        {"UTF-16 odd 0A bytes", TextForm::Utf16, UnitOrder::LowByteFirst,
         {std::string("\x41\x0A\x0A\x0A\n\0z\0", 8)}, 2, 2},
    };
    for (const auto& c : cases) {
        TextPosition position(c.Form, c.Order);
        for (const auto& piece : c.Pieces) {
            position.Advance(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
        }
        EXPECT_EQ(position.Line(), c.Line) << c.Name;
        EXPECT_EQ(position.Column(), c.Column) << c.Name;
    }
}

}  // namespace
}  // namespace vkt
