/*
 * Joins letters and their combining marks in converted UTF-8 or UTF-16 text. Rewrite splits a
 * piece into characters, Take gathers them into a cluster, and Flush composes and writes it
 * through Put. Output thus lags behind input by one cluster, which stays in the object until a
 * later character or atEnd releases it.
 */
#include "conversion/MarkComposer.h"

#include "text/CanonicalComposition.h"
#include "text/Unicode.h"

namespace vkt {

void MarkComposer::Rewrite(const std::uint8_t* text, std::size_t length, bool atEnd, std::vector<std::uint8_t>& out) {
    if (form_ == TextForm::Utf16) {
        // Units of a pair are each a character of class 0 here: they pass unchanged.
        for (std::size_t at = 0; at + 1 < length; at += 2) Take(text::UnitAt(text, at / 2, text::UnitOrder::LowByteFirst), out);
    } else {
        for (std::size_t at = 0; at < length;) {
            const text::Utf8Step step = text::ReadUtf8(text + at, length - at, true);
            Take(step.Scalar, out);
            at += step.Length;
        }
    }
    if (atEnd) Flush(out);
}

void MarkComposer::Take(char32_t c, std::vector<std::uint8_t>& out) {
    // No character below U+0300 is a combining mark, which spares the class lookup for most Latin
    // text. A mark with no cluster before it starts one of its own.
    if (c >= 0x300 && !cluster_.empty() && text::CombiningClass(c) != 0) {
        cluster_ += c;
        return;
    }
    Flush(out);
    cluster_ = c;
}

void MarkComposer::Flush(std::vector<std::uint8_t>& out) {
    // A lone character is written as read, without being taken apart.
    if (cluster_.size() == 1) {
        Put(cluster_.front(), out);
    } else if (!cluster_.empty()) {
        // Composed as canonical composition does: taken apart, the marks put in order, joined.
        std::u32string decomposed;
        // For example, U+00EA and U+0301 become e, U+0302, U+0301 and are joined as U+1EBF.
        for (const char32_t c : cluster_) decomposed += text::Decompose(c);
        text::PutInCanonicalOrder(decomposed);
        for (const char32_t c : text::ComposeCluster(decomposed, [](char32_t) { return true; })) Put(c, out);
    }
    cluster_.clear();
}

void MarkComposer::Put(char32_t c, std::vector<std::uint8_t>& out) const {
    std::uint8_t bytes[4];
    if (form_ == TextForm::Utf16) {
        text::PutUnit(bytes, c);
        out.insert(out.end(), bytes, bytes + 2);
    } else {
        out.insert(out.end(), bytes, bytes + text::PutUtf8(bytes, c));
    }
}

}  // namespace vkt
