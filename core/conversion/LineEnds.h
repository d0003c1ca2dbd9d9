// Line ends of a converted text: CR LF, a lone CR and a lone LF are each one line end, and
// --eol writes every one of them as LF, CR LF or CR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "charsets/CharSet.h"
#include "text/Unicode.h"

namespace vkt {

enum class LineEnd { Lf, CrLf, Cr };

// "lf", "crlf" or "cr", in any letter case.
std::optional<LineEnd> ParseLineEnd(std::string_view name);

// Rewrites the line ends of a text in the destination's form, piece by piece: a CR that ends
// one piece waits for the next, in case an LF follows it.
class LineEndRewriter {
public:
    LineEndRewriter(LineEnd target, TextForm form, text::UnitOrder order);

    // Appends the piece, its line ends rewritten, to out; atEnd: no piece follows.
    void Rewrite(const std::uint8_t* text, std::size_t length, bool atEnd, std::vector<std::uint8_t>& out);

private:
    std::uint32_t CharacterAt(const std::uint8_t* text, std::size_t i) const;
    void AppendLineEnd(std::vector<std::uint8_t>& out) const;

    std::size_t unitSize_;
    text::UnitOrder order_;
    std::vector<std::uint8_t> lineEnd_;
    bool pendingCr_ = false;
};

// What line ends a text has.
enum class LineEndKind { None, Lf, CrLf, Cr, Mixed };

class LineEndSurvey {
public:
    LineEndSurvey(TextForm form, text::UnitOrder order) : unitSize_(form == TextForm::Utf16 ? 2 : 1), order_(order) {}

    void Add(const std::uint8_t* text, std::size_t length);
    LineEndKind Kind() const;

private:
    void Saw(LineEndKind kind);

    std::size_t unitSize_;
    text::UnitOrder order_;
    bool pendingCr_ = false;
    LineEndKind seen_ = LineEndKind::None;
};

// "CR LF", "LF", "CR", "mixed"; empty for a text without line ends.
std::string_view LineEndName(LineEndKind kind);

}  // namespace vkt
