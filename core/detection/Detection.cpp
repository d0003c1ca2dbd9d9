#include "detection/Detection.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <numeric>
#include <utility>

#include "detection/ExpectedSets.h"
#include "detection/LetterFrequencies.h"
#include "detection/TextCharacters.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

// The model's weights: what each feature of a reading adds to its score, in the units of the
// letters' log shares (a common letter costs about -2.5, a rare one -7).
constexpr double kUndefined = -20;         // a code the set does not define, malformed UTF-8 or UTF-16
constexpr double kControl = -15;           // a control other than TAB, LF, FF and CR
constexpr double kForeignLetter = -11.5;   // a letter outside the language's alphabet
constexpr double kCapital = -1;            // a capital inside a sentence: text is mostly small letters
constexpr double kSmallAtSentenceStart = -2;  // a small letter after a full stop, ! or ?
constexpr double kCapitalAfterSmall = -6;  // a capital after a small letter inside a word
constexpr double kMixedScripts = -8;       // two letters of different scripts side by side
constexpr double kRareSign = -5;           // punctuation, blanks and joiners beyond ASCII
constexpr double kSymbol = -8;             // box drawing, mathematics, lone accents ...
constexpr double kBesideWord = -3;         // a symbol that touches a word
constexpr double kInsideWord = -10;        // punctuation or a symbol between two letters
constexpr double kLanguageNotServed = -6;  // the language's letters are not all in the set
constexpr double kOtherScript = -4;        // per letter of a script other than the text's main one
constexpr double kNoUnicodePattern = -20;  // per unit: UTF-16 without its mark and without its pattern
constexpr std::size_t kLeastUnitsForPattern = 16;  // UTF-16 units that show text of one script without blanks
// CeilingOfOthers counts on no cost of a letter or a sign being a gain.
static_assert(kCapital <= 0 && kSmallAtSentenceStart <= 0 && kCapitalAfterSmall <= 0 && kMixedScripts <= 0 &&
              kRareSign <= 0 && kSymbol <= 0 && kBesideWord <= 0 && kInsideWord <= 0 && kLanguageNotServed <= 0 &&
              kOtherScript <= 0);
constexpr char32_t kPlacesBelow = 0x800;  // the letters up to Arabic are looked up at once, not searched for
constexpr char32_t kCharsBelow = 0x2600;  // what characters up to box drawing are is looked up, not worked out
constexpr double kMostlyFaults = 0.05;     // share of controls and undefined codes of a sample that is not text

struct Char {
    CharKind Kind = CharKind::Undefined;
    Script Writing = Script::None;
    bool Capital = false;
    bool BeyondAscii = false;
    bool EndsSentence = false;
    std::uint16_t Letter = 0;  // the letter's place in the model's alphabet; 0 for letters outside it
    friend bool operator==(const Char&, const Char&) = default;
};

struct Reading {
    std::u32string Text;
    std::vector<Char> Chars;
    double Penalty = 0;      // what the decoding itself adds
    std::size_t Faults = 0;  // and the faults it finds
    bool WellFormed = false;  // a Unicode form without a malformed sequence
};

constexpr std::size_t kNoLanguage = static_cast<std::size_t>(-1);

struct Plausibility {
    double Score = 0;
    std::size_t Faults = 0;
    std::size_t Language = kNoLanguage;  // whose letters fit the reading best
};

// What a reading's characters score before its letters are weighed in the languages.
struct CharsScore {
    Plausibility Chars;
    std::vector<std::uint32_t> LetterCounts;  // per place in the alphabet
};

// Text in UTF-16 (in the order its zero bytes say) has blanks, line ends and Latin letters,
// whose high bytes are zero, or keeps to one or two blocks of Unicode: the letters of a script share their high
// byte (04 for Cyrillic, 0E for Thai, which is written without blanks). The high bytes of 8-bit
// text read as UTF-16 are its own letters, spread over many values.
bool HasUtf16Pattern(std::string_view sample) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sample.data());
    const bool highByteFirst = text::GuessUnitOrder(bytes, sample.size()) == text::UnitOrder::HighByteFirst;
    std::array<std::size_t, 256> highBytes{};
    std::size_t units = 0;
    for (std::size_t at = highByteFirst ? 0 : 1; at < sample.size(); at += 2, ++units) ++highBytes[bytes[at]];
    const std::size_t zeroHighBytes = highBytes[0];
    std::sort(highBytes.begin(), highBytes.end(), std::greater<>());
    if (units == 0) return false;
    return zeroHighBytes * 8 >= units || (units >= kLeastUnitsForPattern && (highBytes[0] + highBytes[1]) * 8 >= units * 7);
}

std::string_view LanguageName(std::size_t language) {
    return language == kNoLanguage ? std::string_view() : LetterFrequencyTables()[language].Name;
}

bool IsAscii(std::string_view sample) {
    return std::all_of(sample.begin(), sample.end(), [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

struct CharSetDetector::Model {
    std::u32string Alphabet;                   // every small letter of every language, sorted
    std::vector<std::vector<double>> LogShares;  // per language, per place in the alphabet (+1)
    std::vector<Script> LetterScripts;           // per place in the alphabet (+1)
    std::vector<std::optional<std::array<Char, 256>>> ByteChars;  // per set: what its codes are
    std::vector<std::vector<bool>> Serves;         // per set, per language: the set holds its letters
    std::vector<std::vector<std::uint16_t>> Needed;  // per language: the places of its letters above 0.1 %
    std::vector<double> BestLogShares;             // per place in the alphabet: the highest of any language
    std::array<Char, 0x80> AsciiChars;             // what codes 0-7F are where they stand for themselves
    std::vector<std::uint16_t> PlacesBelow;        // the letter places of the characters below kPlacesBelow
    std::vector<Char> CharsBelow;                  // what the characters below kCharsBelow are

    Model() {
        const auto languages = LetterFrequencyTables();
        for (const auto& language : languages) {
            for (const auto& share : language.Letters) Alphabet.push_back(share.Letter);
        }
        std::sort(Alphabet.begin(), Alphabet.end());
        Alphabet.erase(std::unique(Alphabet.begin(), Alphabet.end()), Alphabet.end());
        std::vector<std::uint16_t> places(kPlacesBelow, 0);
        for (std::size_t i = 0; i < Alphabet.size() && Alphabet[i] < kPlacesBelow; ++i) {
            places[Alphabet[i]] = static_cast<std::uint16_t>(i + 1);
        }
        PlacesBelow = std::move(places);
        LetterScripts.push_back(Script::None);
        for (const char32_t letter : Alphabet) LetterScripts.push_back(ClassifyCharacter(letter).Writing);
        for (const auto& language : languages) {
            std::vector<double> logShares(Alphabet.size() + 1, kForeignLetter);
            for (const auto& share : language.Letters) {
                logShares[LetterPlace(share.Letter)] = std::log(static_cast<double>(share.Percent) / 100.0);
            }
            LogShares.push_back(std::move(logShares));
            std::vector<std::uint16_t> needed;
            for (const auto& share : language.Letters) {
                if (share.Percent > 0.1f) needed.push_back(LetterPlace(share.Letter));
            }
            Needed.push_back(std::move(needed));
        }
        BestLogShares.assign(Alphabet.size() + 1, -INFINITY);
        for (const auto& logShares : LogShares) {
            for (std::size_t place = 0; place < logShares.size(); ++place) {
                BestLogShares[place] = std::max(BestLogShares[place], logShares[place]);
            }
        }
        for (char32_t c = 0; c < kCharsBelow; ++c) CharsBelow.push_back(Describe(c));
        for (char32_t c = 0; c < 0x80; ++c) AsciiChars[c] = Classify(c);
    }

    std::uint16_t LetterPlace(char32_t lower) const {
        if (lower < PlacesBelow.size()) return PlacesBelow[lower];
        const auto found = std::lower_bound(Alphabet.begin(), Alphabet.end(), lower);
        if (found == Alphabet.end() || *found != lower) return 0;
        return static_cast<std::uint16_t>(found - Alphabet.begin() + 1);
    }

    Char Classify(char32_t c) const { return c < CharsBelow.size() ? CharsBelow[c] : Describe(c); }

    Char Describe(char32_t c) const {
        const CharInfo info = ClassifyCharacter(c);
        const auto letter = info.Kind == CharKind::Letter ? LetterPlace(info.Lower) : std::uint16_t{0};
        return Char{info.Kind, info.Writing, info.Capital, c >= 0x80, c == '.' || c == '!' || c == '?', letter};
    }

    // What an 8-bit set's codes are; most sets keep ASCII's.
    std::array<Char, 256> ByteSetChars(const DetectableSet& set) const {
        std::array<Char, 256> chars;
        for (std::size_t code = 0; code < 256; ++code) {
            const char32_t c = set.Decode[code];
            chars[code] = code < 0x80 && c == code ? AsciiChars[code] : Classify(c);
        }
        return chars;
    }

    // Every letter of the language with a share above 0.1 % has a code in the set, as a
    // small letter or a capital (chars: the set's codes, none for a Unicode form).
    std::vector<bool> LanguagesServed(const std::optional<std::array<Char, 256>>& chars) const {
        if (!chars) return std::vector<bool>(Needed.size(), true);
        std::vector<bool> held(Alphabet.size() + 1, false);
        for (const Char& c : *chars) {
            if (c.Kind == CharKind::Letter) held[c.Letter] = true;
        }
        std::vector<bool> served;
        for (const auto& needed : Needed) {
            served.push_back(std::all_of(needed.begin(), needed.end(), [&](std::uint16_t place) { return held[place]; }));
        }
        return served;
    }

    // The letters' log likelihood, each script's letters in the language that suits them best
    // (a Russian text may quote English words, a formula Greek letters), and the language of
    // the script with the most letters (none without letters). The letters of the other
    // scripts cost kOtherScript more each, so that a few letters of another script where
    // punctuation should be (a wrong reading's quotes and dashes) stay unlikely.
    std::pair<double, std::size_t> BestLanguage(const std::vector<std::uint32_t>& letterCounts,
                                                const std::vector<bool>& served) const {
        // The few letters the text has, in the alphabet's order within each script, so that
        // each language sums only those of one script at a time.
        std::vector<std::size_t> counted;
        for (std::size_t i = 1; i < letterCounts.size(); ++i) {
            if (letterCounts[i] != 0) counted.push_back(i);
        }
        std::stable_sort(counted.begin(), counted.end(),
                         [&](std::size_t a, std::size_t b) { return LetterScripts[a] < LetterScripts[b]; });
        double total = letterCounts[0] * kForeignLetter;
        std::size_t bestLanguage = kNoLanguage;
        std::uint32_t mostLetters = 0;
        std::uint32_t allLetters = 0;
        for (auto first = counted.begin(); first != counted.end();) {
            const auto last = std::find_if(first, counted.end(),
                                           [&](std::size_t i) { return LetterScripts[i] != LetterScripts[*first]; });
            double best = -INFINITY;
            std::size_t language = 0;
            std::uint32_t letters = 0;
            for (auto i = first; i != last; ++i) letters += letterCounts[*i];
            for (std::size_t candidate = 0; candidate < LogShares.size(); ++candidate) {
                const auto& logShares = LogShares[candidate];
                double sum = served[candidate] ? 0 : kLanguageNotServed;
                for (auto i = first; i != last; ++i) sum += letterCounts[*i] * logShares[*i];
                if (sum > best) {
                    best = sum;
                    language = candidate;
                }
            }
            total += best;
            allLetters += letters;
            if (letters > mostLetters) {
                mostLetters = letters;
                bestLanguage = language;
            }
            first = last;
        }
        return {total + static_cast<double>(allLetters - mostLetters) * kOtherScript, bestLanguage};
    }

    // An 8-bit set's reading is its table applied to the sample, and is left empty.
    CharsScore ScoreReadingChars(std::string_view sample, std::size_t set, const Reading& reading) const;
    // The score of the set whose reading's characters scored chars (a set's own, or that of a
    // set whose codes are the same characters at every byte of the sample).
    Plausibility Score(const CharsScore& chars, std::size_t set, const Reading& reading) const;
    Reading ReadUnicodeForm(std::string_view sample, const DetectableSet& set) const;
};

namespace {

// An exponent follows a digit, a variable or a unit ("10³", "x²", "mc²", "km²"), not a word;
// the degree and micro signs come before a unit ("°C", "µm"), not before a word.
constexpr std::size_t kLongestUnit = 2;

// wordBefore: how many letters in a row come right before c.
// wordAfter: how many letters in a row come right after c, counted up to kLongestUnit + 1.
[[gnu::always_inline]] inline double SignCost(const Char& c, std::size_t wordBefore, bool digitBefore, std::size_t wordAfter) {
    const bool letterBefore = wordBefore > 0;
    const bool letterAfter = wordAfter > 0;
    switch (c.Kind) {
        case CharKind::Space: return 0;
        case CharKind::WordJoiner:
            if (!c.BeyondAscii) return 0;
            return kRareSign + (!letterBefore && letterAfter ? kBesideWord : 0);
        case CharKind::Punctuation:
            return (c.BeyondAscii ? kRareSign : 0) + (letterBefore && letterAfter ? kInsideWord : 0);
        case CharKind::Opening:
            return (c.BeyondAscii ? kRareSign : 0) + (letterBefore ? kInsideWord : 0);
        case CharKind::Closing: return kRareSign + (letterBefore ? 0 : kBesideWord);
        case CharKind::Sign: return kRareSign + (letterBefore || letterAfter ? kInsideWord : 0);
        case CharKind::Dash:
            return kRareSign + (letterBefore && letterAfter ? kInsideWord : letterBefore || letterAfter ? kBesideWord : 0);
        case CharKind::Unit:
            if (letterBefore) return kRareSign + kInsideWord;
            return wordAfter > kLongestUnit ? kSymbol + kBesideWord : kRareSign;
        case CharKind::Exponent:
            if (letterAfter) return kSymbol + kInsideWord;
            if (digitBefore) return 0;
            if (letterBefore && wordBefore <= kLongestUnit) return kRareSign;
            return kSymbol + (letterBefore ? kBesideWord : 0);
        case CharKind::Fraction:
            if (letterBefore || letterAfter) return kSymbol + kInsideWord;
            return digitBefore ? 0 : kSymbol;
        case CharKind::Symbol:
            if (letterBefore && letterAfter) return kSymbol + kInsideWord;
            return kSymbol + (letterBefore || letterAfter ? kBesideWord : 0);
        default: return 0;
    }
}

[[gnu::always_inline]] inline double LetterCost(const Char& c, const Char* before, bool sentenceStart) {
    double cost = sentenceStart ? (c.Capital ? 0 : kSmallAtSentenceStart) : (c.Capital ? kCapital : 0);
    if (before == nullptr || before->Kind != CharKind::Letter) return cost;
    if (before->Writing != c.Writing) return cost + kMixedScripts;
    if (c.Capital && !before->Capital) cost += kCapitalAfterSmall;
    return cost;
}

}  // namespace

namespace {

// Scores the n characters that charAt(i) gives.
template <typename CharAt>
Plausibility ScoreChars(std::size_t n, CharAt charAt, std::vector<std::uint32_t>& letterCounts) {
    Plausibility result;
    double score = 0;
    bool sentenceStart = false;  // a full stop, ! or ? and blanks came last
    const Char* before = nullptr;
    std::size_t wordBefore = 0;  // letters in a row right before the character
    for (std::size_t i = 0; i < n; ++i) {
        const Char& c = charAt(i);
        if (c.Kind == CharKind::Undefined || c.Kind == CharKind::Control) {
            score += c.Kind == CharKind::Undefined ? kUndefined : kControl;
            ++result.Faults;
        } else if (c.Kind == CharKind::Letter) {
            ++letterCounts[c.Letter];
            score += LetterCost(c, before, sentenceStart);
        } else if (c.Kind != CharKind::Space) {
            std::size_t wordAfter = 0;
            while (wordAfter <= kLongestUnit && i + 1 + wordAfter < n && charAt(i + 1 + wordAfter).Kind == CharKind::Letter) {
                ++wordAfter;
            }
            const bool digitBefore = before != nullptr && before->Kind == CharKind::Digit;
            score += SignCost(c, wordBefore, digitBefore, wordAfter);
        }
        if (c.EndsSentence) sentenceStart = true;
        else if (c.Kind != CharKind::Space) sentenceStart = false;
        wordBefore = c.Kind == CharKind::Letter ? wordBefore + 1 : 0;
        before = &c;
    }
    result.Score = score;
    return result;
}

}  // namespace

CharsScore CharSetDetector::Model::ScoreReadingChars(std::string_view sample, std::size_t set, const Reading& reading) const {
    CharsScore score{{}, std::vector<std::uint32_t>(Alphabet.size() + 1, 0)};
    if (ByteChars[set]) {
        const auto& chars = *ByteChars[set];
        score.Chars = ScoreChars(
            sample.size(), [&](std::size_t i) -> const Char& { return chars[static_cast<unsigned char>(sample[i])]; },
            score.LetterCounts);
    } else {
        score.Chars = ScoreChars(
            reading.Chars.size(), [&](std::size_t i) -> const Char& { return reading.Chars[i]; }, score.LetterCounts);
    }
    return score;
}

Plausibility CharSetDetector::Model::Score(const CharsScore& chars, std::size_t set, const Reading& reading) const {
    Plausibility result = chars.Chars;
    const auto [languageScore, language] = BestLanguage(chars.LetterCounts, Serves[set]);
    result.Score += reading.Penalty + languageScore;
    result.Faults += reading.Faults;
    result.Language = language;
    return result;
}

Reading CharSetDetector::Model::ReadUnicodeForm(std::string_view sample, const DetectableSet& set) const {
    Reading reading;
    reading.Text = ReadSampleAs(sample, set);
    reading.Chars.reserve(reading.Text.size());
    for (const char32_t c : reading.Text) reading.Chars.push_back(Classify(c));
    reading.WellFormed = reading.Text.find(kNoCharacter) == std::u32string::npos;
    if (set.Form == TextForm::Utf16 && !HasUtf16Mark(sample) && !HasUtf16Pattern(sample)) {
        reading.Faults = sample.size() / 2;
        reading.Penalty = kNoUnicodePattern * static_cast<double>(reading.Faults);
    }
    return reading;
}

std::optional<std::string> ReadDetectionSample(FileSystem& files, const std::string& path) {
    auto file = files.OpenForReading(path);
    if (!file) return std::nullopt;
    std::string sample(kDetectionSampleSize, '\0');
    const ReadCount read = file->ReadUpTo(sample.data(), sample.size());
    if (read.Failed) return std::nullopt;
    sample.resize(read.Got);
    return sample;
}

bool HasClearBest(const Detection& detection) {
    if (detection.Ranked.empty()) return false;
    const double best = detection.Ranked.front().Score;
    for (const auto& ranked : detection.Ranked) {
        if (ranked.Reading != 0) return best - ranked.Score >= kCloseScores;
    }
    return true;
}

CharSetDetector::CharSetDetector(std::vector<DetectableSet> sets) : sets_(std::move(sets)), model_(std::make_unique<Model>()) {
    for (const auto& set : sets_) {
        std::optional<std::array<Char, 256>> chars;
        if (set.Form == TextForm::Bytes) chars = model_->ByteSetChars(set);
        model_->Serves.push_back(model_->LanguagesServed(chars));
        model_->ByteChars.push_back(chars);
    }
}

CharSetDetector::~CharSetDetector() = default;
CharSetDetector::CharSetDetector(CharSetDetector&&) noexcept = default;
CharSetDetector& CharSetDetector::operator=(CharSetDetector&&) noexcept = default;

namespace {

// The byte values that occur in the sample, the highest first: where sets differ most.
std::vector<std::uint8_t> BytesPresent(std::string_view sample) {
    std::array<bool, 256> present{};
    for (const char byte : sample) present[static_cast<unsigned char>(byte)] = true;
    std::vector<std::uint8_t> codes;
    for (std::size_t code = 256; code-- > 0;) {
        if (present[code]) codes.push_back(static_cast<std::uint8_t>(code));
    }
    return codes;
}

bool SameChars(const std::array<Char, 256>& a, const std::array<Char, 256>& b, const std::vector<std::uint8_t>& present) {
    return std::all_of(present.begin(), present.end(), [&](std::uint8_t code) { return a[code] == b[code]; });
}

// The sets a and b read the sample as the same text (texts holds the readings of the
// Unicode forms).
bool SameReading(const std::vector<DetectableSet>& sets, std::string_view sample, const std::vector<std::uint8_t>& present,
                 const std::vector<std::u32string>& texts, std::size_t a, std::size_t b) {
    const auto& first = sets[a];
    const auto& second = sets[b];
    if (first.Form == TextForm::Bytes && second.Form == TextForm::Bytes) {
        for (const std::uint8_t code : present) {
            if (first.Decode[code] != second.Decode[code]) return false;
        }
        return true;
    }
    if (first.Form != TextForm::Bytes && second.Form != TextForm::Bytes) return texts[a] == texts[b];
    const auto& byteSet = first.Form == TextForm::Bytes ? first : second;
    const auto& text = texts[first.Form == TextForm::Bytes ? b : a];
    if (text.size() != sample.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (byteSet.Decode[static_cast<unsigned char>(sample[i])] != text[i]) return false;
    }
    return true;
}

// Sets that read the sample alike are equals, but the costs that belong to a set rather than
// to the text it reads (say, a set that cannot write the language's letters) can score them
// apart. Every set of a reading gets that reading's best score; a reading's sets then follow
// each other, those expected for the language first, the others in the order the sets were
// given. ranked follows order, the sets' positions.
void ShareBestScoreOfEachReading(std::vector<RankedSet>& ranked, const std::vector<std::size_t>& order,
                                 const std::vector<DetectableSet>& sets, std::string_view language) {
    std::vector<double> best;
    for (const auto& set : ranked) {
        if (set.Reading == best.size()) best.push_back(set.Score);
    }
    struct Placed {
        RankedSet Set;
        std::size_t Expected;
        std::size_t Given;
    };
    std::vector<Placed> placed;
    for (std::size_t place = 0; place < ranked.size(); ++place) {
        ranked[place].Score = best[ranked[place].Reading];
        const std::size_t expected = ExpectedPlace(language, sets[order[place]].Key);
        placed.push_back({std::move(ranked[place]), expected, order[place]});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.Set.Reading != b.Set.Reading) return a.Set.Reading < b.Set.Reading;
        return a.Expected != b.Expected ? a.Expected < b.Expected : a.Given < b.Given;
    });
    for (std::size_t place = 0; place < ranked.size(); ++place) ranked[place] = std::move(placed[place].Set);
}

// A Unicode form that the sample proves (see RankedSet::Certain).
bool ProvesForm(std::string_view sample, const DetectableSet& set, const Reading& reading, const Plausibility& score) {
    if (!reading.WellFormed || reading.Text.empty()) return false;
    if (static_cast<double>(score.Faults) > kMostlyFaults * static_cast<double>(reading.Text.size())) return false;
    if (set.Form == TextForm::Utf16) return HasUtf16Mark(sample);
    if (set.Form != TextForm::Utf8) return false;
    return HasUtf8Mark(sample) ||
           std::any_of(reading.Text.begin(), reading.Text.end(), [](char32_t c) { return c >= 0x80; });
}

// Sets whose form the sample proves lead every other set by at least kCloseScores.
std::vector<bool> LiftProvenForms(std::string_view sample, const std::vector<DetectableSet>& sets,
                                  const std::vector<Reading>& readings, std::vector<Plausibility>& scores) {
    std::vector<bool> certain(sets.size());
    double bestOther = -INFINITY;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        certain[i] = ProvesForm(sample, sets[i], readings[i], scores[i]);
        if (!certain[i]) bestOther = std::max(bestOther, scores[i].Score);
    }
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (certain[i]) scores[i].Score = std::max(scores[i].Score, bestOther + kCloseScores);
    }
    return certain;
}

// bestForm: the form of the best set; bytes below 80 read best as UTF-16 are not ASCII text.
SampleKind KindOf(std::string_view sample, const Plausibility& best, std::size_t bestLength, TextForm bestForm) {
    if (sample.empty()) return SampleKind::Empty;
    const auto length = static_cast<double>(bestLength == 0 ? sample.size() : bestLength);
    if (static_cast<double>(best.Faults) > kMostlyFaults * length) return SampleKind::NotText;
    return IsAscii(sample) && bestForm != TextForm::Utf16 ? SampleKind::Ascii : SampleKind::Text;
}

}  // namespace

Detection CharSetDetector::Detect(std::string_view sample) const {
    sample = sample.substr(0, kDetectionSampleSize);
    std::vector<Reading> readings(sets_.size());
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        if (sets_[i].Form != TextForm::Bytes) readings[i] = model_->ReadUnicodeForm(sample, sets_[i]);
    }
    const auto present = BytesPresent(sample);
    // 8-bit sets that read the sample's bytes as the same characters score them once.
    std::vector<std::optional<CharsScore>> charsScores(sets_.size());
    std::vector<Plausibility> scores;
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        std::size_t scored = i;
        for (std::size_t j = 0; j < i && model_->ByteChars[i]; ++j) {
            if (charsScores[j] && model_->ByteChars[j] && SameChars(*model_->ByteChars[i], *model_->ByteChars[j], present)) {
                scored = j;
                break;
            }
        }
        if (scored == i) charsScores[i] = model_->ScoreReadingChars(sample, i, readings[i]);
        scores.push_back(model_->Score(*charsScores[scored], i, readings[i]));
    }
    const auto certain = LiftProvenForms(sample, sets_, readings, scores);

    std::vector<std::size_t> order(sets_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return scores[a].Score > scores[b].Score; });

    std::vector<std::u32string> texts;
    for (auto& reading : readings) texts.push_back(std::move(reading.Text));
    Detection detection;
    detection.BeyondAscii = static_cast<std::size_t>(
        std::count_if(sample.begin(), sample.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    std::size_t readingsSeen = 0;
    for (std::size_t place = 0; place < order.size(); ++place) {
        std::size_t number = readingsSeen;
        for (std::size_t earlier = 0; earlier < place; ++earlier) {
            if (SameReading(sets_, sample, present, texts, order[earlier], order[place])) {
                number = detection.Ranked[earlier].Reading;
                break;
            }
        }
        if (number == readingsSeen) ++readingsSeen;
        const std::size_t set = order[place];
        detection.Ranked.push_back(RankedSet{sets_[set].Name, scores[set].Score, number, scores[set].Faults, certain[set]});
    }
    if (!order.empty() && scores[order.front()].Language != kNoLanguage) {
        detection.Language = LetterFrequencyTables()[scores[order.front()].Language].Name;
    }
    ShareBestScoreOfEachReading(detection.Ranked, order, sets_, detection.Language);
    detection.Kind = KindOf(sample, order.empty() ? Plausibility{} : scores[order.front()],
                            order.empty() ? 0 : texts[order.front()].size(),
                            order.empty() ? TextForm::Bytes : sets_[order.front()].Form);
    return detection;
}

std::optional<ScoreCeiling> CharSetDetector::CeilingOfOthers(std::string_view sample, std::string_view named) const {
    sample = sample.substr(0, kDetectionSampleSize);
    const auto isNamed = [&](const DetectableSet& set) { return set.Name == named; };
    if (std::count_if(sets_.begin(), sets_.end(), isNamed) != 1) return std::nullopt;
    std::array<std::size_t, 256> counts{};
    for (const char byte : sample) ++counts[static_cast<unsigned char>(byte)];
    const auto present = BytesPresent(sample);
    ScoreCeiling ceiling;
    ceiling.BeyondAscii = static_cast<std::size_t>(
        std::count_if(sample.begin(), sample.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    ceiling.OthersAtMost = -INFINITY;
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        const bool isNamedSet = isNamed(sets_[i]);
        if (sets_[i].Form != TextForm::Bytes) {
            // Unicode forms are few: scored as Detect scores them.
            const Reading reading = model_->ReadUnicodeForm(sample, sets_[i]);
            const Plausibility score = model_->Score(model_->ScoreReadingChars(sample, i, reading), i, reading);
            if (ProvesForm(sample, sets_[i], reading, score)) return std::nullopt;
            if (isNamedSet) ceiling.Named = score.Score;
            else ceiling.OthersAtMost = std::max(ceiling.OthersAtMost, score.Score);
            continue;
        }
        if (isNamedSet) {
            ceiling.Named = model_->Score(model_->ScoreReadingChars(sample, i, Reading{}), i, Reading{}).Score;
            continue;
        }
        const auto& chars = *model_->ByteChars[i];
        double most = 0;
        for (const std::uint8_t code : present) {
            const Char& c = chars[code];
            const double each = c.Kind == CharKind::Undefined ? kUndefined
                                : c.Kind == CharKind::Control ? kControl
                                : c.Kind == CharKind::Letter  ? model_->BestLogShares[c.Letter]
                                                              : 0.0;
            most += each * static_cast<double>(counts[code]);
        }
        ceiling.OthersAtMost = std::max(ceiling.OthersAtMost, most);
    }
    return ceiling;
}

double CharSetDetector::MostPerByte() const {
    return std::max(0.0, *std::max_element(model_->BestLogShares.begin(), model_->BestLogShares.end()));
}

std::pair<double, std::string_view> CharSetDetector::ScoreTextAndLanguage(std::u32string_view text) const {
    std::vector<std::uint32_t> letterCounts(model_->Alphabet.size() + 1, 0);
    Plausibility result;
    const auto& below = model_->CharsBelow;
    if (std::all_of(text.begin(), text.end(), [&](char32_t c) { return c < below.size(); })) {
        result = ScoreChars(
            text.size(), [&](std::size_t i) -> const Char& { return below[text[i]]; }, letterCounts);
    } else {
        std::vector<Char> chars;
        chars.reserve(text.size());
        for (const char32_t c : text) chars.push_back(model_->Classify(c));
        result = ScoreChars(
            chars.size(), [&](std::size_t i) -> const Char& { return chars[i]; }, letterCounts);
    }
    const auto [languageScore, language] =
        model_->BestLanguage(letterCounts, std::vector<bool>(model_->LogShares.size(), true));
    return {result.Score + languageScore, LanguageName(language)};
}

std::string_view CharSetDetector::LanguageOf(std::u32string_view text) const {
    std::vector<std::uint32_t> letterCounts(model_->Alphabet.size() + 1, 0);
    for (const char32_t c : text) {
        const Char info = model_->Classify(c);
        if (info.Kind == CharKind::Letter) ++letterCounts[info.Letter];
    }
    return LanguageName(model_->BestLanguage(letterCounts, std::vector<bool>(model_->LogShares.size(), true)).second);
}

}  // namespace vkt
