// The room detection/ answers which character set a file is in: it reads a bounded sample of
// the file in every installed set (the detectable sets), sorts its characters, and scores
// each reading by a model of natural text with the letter frequencies of the languages the
// shipped tables serve; the preview shows a sample as a set reads it. It imports charsets/,
// text/ and io/, never conversion/.
//
// Natural text has letters of one script in its words, small letters after a capital rather
// than capitals inside words, few symbols and no controls, and letters in the proportions of a
// language. Sets that read the sample as the same text are equals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "detection/DetectableSet.h"
#include "io/FileSystem.h"

namespace vkt {

// nullopt when the file cannot be opened or read.
std::optional<std::string> ReadDetectionSample(FileSystem& files, const std::string& path);

enum class SampleKind {
    Empty,    // nothing to read: every set will do
    Ascii,    // 7-bit text without zero bytes: every 8-bit set (and UTF-8) reads it alike
    Text,     // the ranking decides
    NotText,  // even the best set reads many controls or undefined codes
};

struct RankedSet {
    std::string Name;
    double Score = 0;  // higher is more plausible; differences compare, not the values themselves
    // Sets with the same number read the sample as the same text; 0 is the best set's reading.
    std::size_t Reading = 0;
    // Controls, undefined codes and malformed sequences in the set's reading.
    std::size_t Faults = 0;
    // The sample proves the set's form: a UTF-16 mark before well-formed UTF-16, or UTF-8 that
    // is well-formed and has a mark or a multi-byte character. No 8-bit text looks like that by
    // chance, so such a set ranks first, at least kCloseScores ahead.
    bool Certain = false;
};

struct Detection {
    SampleKind Kind = SampleKind::Empty;
    // The best first; the sets of one reading share its best score. Within a reading the sets
    // a user expects for the text's language come first (see ExpectedSets.h), the others keep
    // the order of the sets given.
    std::vector<RankedSet> Ranked;
    // The language whose letters the best reading's fit best; empty without letters.
    std::string Language;
    // Bytes of the sample beyond ASCII: what the readings of different sets differ in.
    std::size_t BeyondAscii = 0;
};

// Scores closer than this are too close to call between two different readings.
inline constexpr double kCloseScores = 4.0;

// The best set's score is ahead of every set that reads the sample differently by at least
// kCloseScores (or there is no such set).
bool HasClearBest(const Detection& detection);

// What the guard needs to know that no set reads a sample much better than the named one,
// without ranking every set.
struct ScoreCeiling {
    double Named = 0;         // the named set's own score (a reading's sets share its best one)
    double OthersAtMost = 0;  // no other set's score is higher
    std::size_t BeyondAscii = 0;
};

class CharSetDetector {
public:
    explicit CharSetDetector(std::vector<DetectableSet> sets);
    ~CharSetDetector();
    CharSetDetector(CharSetDetector&&) noexcept;
    CharSetDetector& operator=(CharSetDetector&&) noexcept;

    Detection Detect(std::string_view sample) const;
    // The named set's score and a ceiling of every other set's, from the count of each byte of
    // the sample: a set's letters score at most their share in the language that likes each
    // best, its undefined codes and controls their cost, anything else nothing. nullopt when
    // the sample proves a Unicode form (it ranks first whatever the scores), or the name is not
    // that of exactly one set.
    std::optional<ScoreCeiling> CeilingOfOthers(std::string_view sample, std::string_view named) const;
    // The most that any byte of a sample adds to a code table's score, whatever character the
    // table reads it as: no cost is a gain, so a letter's best share at most, or nothing.
    double MostPerByte() const;

    // The model's score of a text already read, without the costs that belong to a set: what
    // tells the readings of one text apart, say a text and its repair.
    double ScoreText(std::u32string_view text) const { return ScoreTextAndLanguage(text).first; }
    // The same, and the language whose letters fit the text best (empty without letters).
    std::pair<double, std::string_view> ScoreTextAndLanguage(std::u32string_view text) const;
    // That language alone, from the text's letters, without the cost of scoring it.
    std::string_view LanguageOf(std::u32string_view text) const;

private:
    struct Model;
    std::vector<DetectableSet> sets_;
    std::unique_ptr<Model> model_;
};

}  // namespace vkt
