// Mojibake: text that was written in one character set and read in another. A text T is
// mojibake of an original O when O, written in set X and read in set Y (X and Y installed
// 8-bit sets or UTF-8), gives T; text that went wrong twice took two such steps. Text that
// reads well as it is (its characters beyond ASCII are letters of its language where they
// stand) is never repaired, nor into letters of a language the model does not know. The search
// undoes one step, then two, and takes a result only when the detection model scores it far
// above T (or less far, when every character it changes was odd in T and is a letter of the
// language now: "venerd∞" is "venerdì") and the steps are exact: writing the result in X and
// reading it in Y gives T again character for character, so a repair never loses one. Of the
// results that qualify, the likeliest: steps between the pages the language is written in
// come before others.
//
// Windows code pages leave a few codes of 80-9F undefined, and Windows itself, browsers and
// ICU read those as the C1 controls of the same value; that is how UTF-8 "И" (D0 98) read as
// Windows-1251 became "Р" and U+0098. Mojibake is read and written here by that rule, for the
// tables known as Windows code pages (see IsWindowsCodePage); ordinary conversions keep their
// own rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "detection/DetectableSet.h"

namespace vkt {

// One mis-reading: text written in the set Written and read in the set Read (positions in the
// search's sets).
struct Misreading {
    std::size_t Written = 0;
    std::size_t Read = 0;
    friend bool operator==(const Misreading&, const Misreading&) = default;
};

// The mis-readings that made a text, in the order they happened; undoing them takes them
// from the last.
using MisreadingChain = std::vector<Misreading>;

struct MojibakeRepair {
    MisreadingChain Chain;
    std::u32string Text;  // the text with the chain undone
    double Gain = 0;      // how much higher the model scores it than the text given
};

// A catalogue entry names a Windows code page when its table's file name or its description
// says so: "cp1250" to "cp1258" or "windows-1250" to "windows-1258", in any letter case.
bool IsWindowsCodePage(std::string_view entry);

// The set as mojibake is read in it: a Windows code page's undefined codes 80-9F read as the
// C1 controls of the same value; every other set as it is.
DetectableSet AsMojibakeIsRead(DetectableSet set);

// A line repaired on its own, by its number from 0.
struct LineRepair {
    std::size_t Line = 0;
    MisreadingChain Chain;
};

struct LineRepairs {
    std::vector<LineRepair> Lines;
    // The distinct chains of Lines, the most frequent first.
    std::vector<MisreadingChain> Chains;
};

class MojibakeSearch {
public:
    // The 8-bit sets and UTF-8 of the list take part; the other forms are left out. Where two
    // chains give the same text, the one with Windows code pages is named, as the commoner.
    explicit MojibakeSearch(std::span<const DetectableSet> sets);
    ~MojibakeSearch();
    MojibakeSearch(MojibakeSearch&&) noexcept;
    MojibakeSearch& operator=(MojibakeSearch&&) noexcept;

    // The repair of the whole text, one step before two; nullopt when the text is not clearly
    // mojibake (clean text, plain ASCII, or no exact chain scores far enough above it).
    std::optional<MojibakeRepair> Find(std::u32string_view text) const;

    // Lines (ending at LF) that are mojibake beside clean lines, each searched on its own for
    // chains whose every step is UTF-8 read in a page: the pairs and triples of characters
    // that make do not come about in clean text by chance, as a step between two 8-bit pages
    // (or a page read as UTF-8, which any text can be written back as) does on a line or two. A line of
    // fewer than 20 characters other than blanks is too short to judge alone: it, and a line
    // whose repair alone would not be clear, is repaired only by a chain that other lines proved
    // (or its sibling through Latin-1 for cp1252), as RepairsLine decides.
    LineRepairs FindByLine(std::u32string_view text) const;

    // The text with the chain undone; nullopt when a step is not exact on it.
    std::optional<std::u32string> Undo(std::u32string_view text, const MisreadingChain& chain) const;

    // What Undo works in. A file repaired block by block keeps them from one block to the
    // next, so that no block takes fresh memory.
    struct UndoBuffers {
        std::u32string Texts[2];
        std::string Bytes;
    };
    // As Undo; the text returned lies in `buffers` until their next use (or is `text`, for a
    // chain of no steps).
    std::optional<std::u32string_view> Undo(std::u32string_view text, const MisreadingChain& chain,
                                            UndoBuffers& buffers) const;

    // A line repaired by a chain that FindByLine proved: it does not read well as it is, and
    // its repair reads better, in a language the model places.
    bool RepairsLine(std::u32string_view line, std::u32string_view repaired) const;

    // Some step of the chain is UTF-8 read in a page.
    bool PassesUtf8(const MisreadingChain& chain) const;

    // The catalogue entry of a set by its position.
    const std::string& SetName(std::size_t set) const;

    struct Sets;

private:
    std::unique_ptr<Sets> sets_;
};

}  // namespace vkt
