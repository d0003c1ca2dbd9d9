#include "detection/Detection.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <numeric>
#include <utility>

#include "detection/ExpectedSets.h"
#include "detection/LanguageModel.h"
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
// Letters of a script other than the text's main one: per letter of a run of one or two such
// letters (what a wrong reading's quotes and dashes become), and per run of them (a word quoted
// in another script, an English command in Russian text).
constexpr double kOtherScript = -4;
constexpr double kOtherScriptWord = -3;
constexpr std::size_t kShortRun = 2;
// How much the pairs of letters inside words count beside the letters' own shares (see
// LanguageModel.h): each letter after another is weighed by its chance after that letter rather
// than by its share alone.
constexpr double kPairWeight = 1.0;
// What reading a text's letters in what the languages of its script share, rather than in one
// language, costs: a text is of some language; the script's pool stands for the languages the
// model does not know, and wins only where none of those it knows fits.
constexpr double kUnplacedLanguage = -4;
// The pool knows letters but no pairs of them, so that any jumble of the script's letters fits it as
// well as a word: each of its letters costs what a language's pairs add to real text of it, at least.
constexpr double kUnplacedPerLetter = -0.7;
// A language's pairs not listed share what the listed ones leave; this little at least.
constexpr double kLeastRest = 0.02;
constexpr double kNoUnicodePattern = -20;  // per unit: UTF-16 without its mark and without its pattern
constexpr std::size_t kLeastUnitsForPattern = 16;  // UTF-16 units that show text of one script without blanks
// CeilingOfOthers counts on no cost of a letter or a sign being a gain.
static_assert(kCapital <= 0 && kSmallAtSentenceStart <= 0 && kCapitalAfterSmall <= 0 && kMixedScripts <= 0 &&
              kRareSign <= 0 && kSymbol <= 0 && kBesideWord <= 0 && kInsideWord <= 0 && kLanguageNotServed <= 0 &&
              kOtherScript <= 0);
constexpr char32_t kPlacesBelow = 0x800;  // the letters up to Arabic are looked up at once, not searched for
constexpr double kMostlyFaults = 0.05;     // share of controls and undefined codes of a sample that is not text

struct Char {
    CharKind Kind = CharKind::Undefined;
    Script Writing = Script::None;
    bool Capital = false;
    bool BeyondAscii = false;
    bool EndsSentence = false;
    // ASCII marks that stand between letters in real text: initials and abbreviations ("Д.И.Фонвизин",
    // "z.B."), file names, paths and addresses.
    bool BetweenLetters = false;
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

// What a reading's letters are, to be weighed in the languages.
struct LetterCounts {
    std::vector<std::uint32_t> Letters;   // per place in the alphabet
    std::vector<std::uint32_t> Followed;  // per place: how often a letter of its script follows it in a word
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Pairs;  // listed pair, how often it occurs
    std::array<std::uint32_t, 8> Runs{};          // per script: runs of more than kShortRun of its letters (words)
    std::array<std::uint32_t, 8> ShortRunLetters{};  // per script: letters in runs of at most kShortRun
};

// What ScoreChars needs of the model.
struct ScoringTables {
    const std::vector<std::uint16_t>& PairNumber;  // see CharSetDetector::Model::PairNumber
    std::size_t Places = 0;
    std::size_t Pairs = 0;
    std::array<double, 8> CapitalsWord{};  // per script: what a word in capitals costs, instead of kCapital per letter
};

// What a reading's characters score before its letters are weighed in the languages.
struct CharsScore {
    Plausibility Chars;
    LetterCounts Counts;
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

bool IsAscii(std::string_view sample) {
    return std::all_of(sample.begin(), sample.end(), [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

struct CharSetDetector::Model {
    struct Language {
        std::string_view Name;
        Script Writing = Script::None;
        bool Placed = true;              // false for a script's pool: no language the model knows
        std::vector<double> LogShares;   // per place in the alphabet (+1); kForeignLetter outside it
        std::vector<double> LogRest;     // per place: the log chance of a letter after it, over its share, for pairs not listed
    };
    std::u32string Alphabet;                   // every small letter of every language, sorted
    std::vector<Language> Languages;           // the languages, then one pool per script
    std::vector<Script> LetterScripts;           // per place in the alphabet (+1)
    std::vector<std::optional<std::array<Char, 256>>> ByteChars;  // per set: what its codes are
    std::vector<std::vector<bool>> Serves;         // per set, per language: the set holds its letters
    std::vector<std::vector<std::uint16_t>> Needed;  // per language: the places of its letters above 0.1 %
    std::vector<double> BestLogShares;             // per place in the alphabet: the most a letter adds in any language
    std::array<Char, 0x80> AsciiChars;             // what codes 0-7F are where they stand for themselves
    std::vector<std::uint16_t> PlacesBelow;        // the letter places of the characters below kPlacesBelow
    // The listed pairs: PairNumber[first * places + second] is a pair's number + 1 (0: not listed);
    // each number's languages and what the pair adds in each beyond its letters' shares and rest.
    std::size_t Places = 0;
    std::vector<std::uint16_t> PairNumber;
    std::vector<std::uint32_t> PairStart;                          // per number, into PairGains (+1 at the end)
    std::vector<std::pair<std::uint16_t, float>> PairGains;        // language, gain
    std::vector<std::pair<std::uint16_t, std::uint16_t>> PairLetters;  // per number: the two letters' places

    Model() {
        const auto models = LanguageModels();
        for (const auto& language : models) {
            for (const auto& share : language.Letters) Alphabet.push_back(share.Letter);
        }
        std::sort(Alphabet.begin(), Alphabet.end());
        Alphabet.erase(std::unique(Alphabet.begin(), Alphabet.end()), Alphabet.end());
        Places = Alphabet.size() + 1;
        std::vector<std::uint16_t> places(kPlacesBelow, 0);
        for (std::size_t i = 0; i < Alphabet.size() && Alphabet[i] < kPlacesBelow; ++i) {
            places[Alphabet[i]] = static_cast<std::uint16_t>(i + 1);
        }
        PlacesBelow = std::move(places);
        LetterScripts.push_back(Script::None);
        for (const char32_t letter : Alphabet) LetterScripts.push_back(ClassifyCharacter(letter).Writing);

        std::vector<std::vector<std::pair<std::uint16_t, float>>> gains;  // per pair number
        PairNumber.assign(Places * Places, 0);
        for (const auto& model : models) {
            Language language{model.Name, model.Writing, true, std::vector<double>(Places, kForeignLetter),
                              std::vector<double>(Places, 0.0)};
            for (const auto& share : model.Letters) {
                language.LogShares[LetterPlace(share.Letter)] = std::log(static_cast<double>(share.Percent) / 100.0);
            }
            // Per first letter: the chance the listed pairs take, and the share their second letters have.
            std::vector<double> listedChance(Places, 0.0), listedShare(Places, 0.0);
            for (const auto& pair : model.Pairs) {
                const auto first = LetterPlace(pair.First), second = LetterPlace(pair.Second);
                listedChance[first] += std::exp(static_cast<double>(pair.LogChance));
                listedShare[first] += std::exp(language.LogShares[second]);
            }
            for (std::size_t place = 1; place < Places; ++place) {
                if (listedChance[place] == 0) continue;
                language.LogRest[place] = std::log(std::max(1.0 - listedChance[place], kLeastRest)) -
                                          std::log(std::max(1.0 - listedShare[place], kLeastRest));
            }
            const auto number = static_cast<std::uint16_t>(Languages.size());
            for (const auto& pair : model.Pairs) {
                const auto first = LetterPlace(pair.First), second = LetterPlace(pair.Second);
                auto& listed = PairNumber[first * Places + second];
                if (listed == 0) {
                    gains.emplace_back();
                    PairLetters.emplace_back(first, second);
                    listed = static_cast<std::uint16_t>(gains.size());
                }
                const double gain = static_cast<double>(pair.LogChance) - language.LogShares[second] - language.LogRest[first];
                gains[listed - 1].emplace_back(number, static_cast<float>(gain));
            }
            Languages.push_back(std::move(language));
        }
        for (const auto& pairs : gains) {
            PairStart.push_back(static_cast<std::uint32_t>(PairGains.size()));
            PairGains.insert(PairGains.end(), pairs.begin(), pairs.end());
        }
        PairStart.push_back(static_cast<std::uint32_t>(PairGains.size()));
        AddScriptPools();

        for (const auto& language : Languages) {
            std::vector<std::uint16_t> needed;
            for (std::size_t place = 1; place < Places && language.Placed; ++place) {
                if (language.LogShares[place] > std::log(0.001)) needed.push_back(static_cast<std::uint16_t>(place));
            }
            Needed.push_back(std::move(needed));
        }
        // What a letter adds at most: its share, and after another letter at most the best of
        // a listed pair's gain or the rest of a letter of its script before it.
        std::vector<double> bestAfter(Places * Languages.size(), 0.0);
        for (std::size_t l = 0; l < Languages.size(); ++l) {
            std::array<double, 8> mostRest{};
            for (std::size_t place = 1; place < Places; ++place) {
                auto& most = mostRest[static_cast<std::size_t>(LetterScripts[place])];
                most = std::max(most, Languages[l].LogRest[place]);
            }
            for (std::size_t place = 1; place < Places; ++place) {
                bestAfter[l * Places + place] = mostRest[static_cast<std::size_t>(LetterScripts[place])];
            }
        }
        for (std::size_t number = 0; number + 1 < PairStart.size(); ++number) {
            const auto [first, second] = PairLetters[number];
            for (auto at = PairStart[number]; at < PairStart[number + 1]; ++at) {
                const auto [l, gain] = PairGains[at];
                auto& best = bestAfter[l * Places + second];
                best = std::max(best, Languages[l].LogRest[first] + static_cast<double>(gain));
            }
        }
        BestLogShares.assign(Places, -INFINITY);
        for (std::size_t l = 0; l < Languages.size(); ++l) {
            for (std::size_t place = 0; place < Places; ++place) {
                const double most = Languages[l].LogShares[place] + kPairWeight * bestAfter[l * Places + place] +
                                    (Languages[l].Placed ? 0.0 : kUnplacedPerLetter);
                BestLogShares[place] = std::max(BestLogShares[place], most);
            }
        }
        for (char32_t c = 0; c < 0x80; ++c) AsciiChars[c] = Classify(c);
    }

    // Per script, what its languages share: the mean of their letters' shares, without pairs.
    void AddScriptPools() {
        const std::size_t languages = Languages.size();
        for (const Script script : {Script::Latin, Script::Greek, Script::Cyrillic, Script::Hebrew, Script::Arabic, Script::Thai}) {
            std::vector<double> sum(Places, 0.0);
            std::size_t count = 0;
            for (std::size_t l = 0; l < languages; ++l) {
                if (Languages[l].Writing != script) continue;
                ++count;
                for (std::size_t place = 1; place < Places; ++place) {
                    if (Languages[l].LogShares[place] > kForeignLetter) sum[place] += std::exp(Languages[l].LogShares[place]);
                }
            }
            if (count == 0) continue;
            Language pool{ScriptPoolName(script), script, false, std::vector<double>(Places, kForeignLetter),
                          std::vector<double>(Places, 0.0)};
            for (std::size_t place = 1; place < Places; ++place) {
                if (sum[place] > 0) pool.LogShares[place] = std::log(sum[place] / static_cast<double>(count));
            }
            Languages.push_back(std::move(pool));
        }
    }

    static std::string_view ScriptPoolName(Script script) {
        switch (script) {
            case Script::Latin: return "(Latin)";
            case Script::Greek: return "(Greek)";
            case Script::Cyrillic: return "(Cyrillic)";
            case Script::Hebrew: return "(Hebrew)";
            case Script::Arabic: return "(Arabic)";
            case Script::Thai: return "(Thai)";
            default: return "";
        }
    }

    std::uint16_t LetterPlace(char32_t lower) const {
        if (lower < PlacesBelow.size()) return PlacesBelow[lower];
        const auto found = std::lower_bound(Alphabet.begin(), Alphabet.end(), lower);
        if (found == Alphabet.end() || *found != lower) return 0;
        return static_cast<std::uint16_t>(found - Alphabet.begin() + 1);
    }

    Char Classify(char32_t c) const {
        const CharInfo info = ClassifyCharacter(c);
        const auto letter = info.Kind == CharKind::Letter ? LetterPlace(info.Lower) : std::uint16_t{0};
        return Char{info.Kind,       info.Writing, info.Capital, c >= 0x80, c == '.' || c == '!' || c == '?',
                    c == '.' || c == '/' || c == '_' || c == '@', letter};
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
    // scripts cost kOtherScriptWord more a run, and kOtherScript a letter in runs of one or two,
    // so that a few letters of another script where punctuation should be (a wrong reading's
    // quotes and dashes) stay unlikely, and a word of another script does not. Each language's
    // letters are weighed by their shares, and after another letter of the word by their
    // chance after it (the language's listed pairs, or what its unlisted pairs share).
    std::pair<double, std::size_t> BestLanguage(const LetterCounts& counts, const std::vector<bool>& served) const {
        const auto& letterCounts = counts.Letters;
        // The few letters the text has, in the alphabet's order within each script, so that
        // each language sums only those of one script at a time.
        std::vector<std::size_t> counted;
        for (std::size_t i = 1; i < letterCounts.size(); ++i) {
            if (letterCounts[i] != 0) counted.push_back(i);
        }
        std::stable_sort(counted.begin(), counted.end(),
                         [&](std::size_t a, std::size_t b) { return LetterScripts[a] < LetterScripts[b]; });
        // What the listed pairs of letters add in each language.
        std::vector<double> pairGains(Languages.size(), 0.0);
        for (const auto& [number, count] : counts.Pairs) {
            for (auto at = PairStart[number]; at < PairStart[number + 1]; ++at) {
                pairGains[PairGains[at].first] += static_cast<double>(count) * static_cast<double>(PairGains[at].second);
            }
        }
        double total = letterCounts[0] * kForeignLetter;
        std::size_t bestLanguage = kNoLanguage;
        std::uint32_t mostLetters = 0;
        std::uint32_t allLetters = 0;
        for (auto first = counted.begin(); first != counted.end();) {
            const Script script = LetterScripts[*first];
            const auto last = std::find_if(first, counted.end(), [&](std::size_t i) { return LetterScripts[i] != script; });
            double best = -INFINITY;
            std::size_t language = 0;
            std::uint32_t letters = 0;
            for (auto i = first; i != last; ++i) letters += letterCounts[*i];
            for (std::size_t candidate = 0; candidate < Languages.size(); ++candidate) {
                const auto& model = Languages[candidate];
                if (model.Writing != script) continue;
                double sum = served[candidate] ? 0 : kLanguageNotServed;
                double pairs = pairGains[candidate];
                for (auto i = first; i != last; ++i) {
                    sum += letterCounts[*i] * model.LogShares[*i];
                    pairs += counts.Followed[*i] * model.LogRest[*i];
                }
                sum += kPairWeight * pairs +
                       (model.Placed ? 0.0 : kUnplacedLanguage + kUnplacedPerLetter * static_cast<double>(letters));
                if (sum > best) {
                    best = sum;
                    language = candidate;
                }
            }
            if (best == -INFINITY) {  // a script no language is written in
                for (auto i = first; i != last; ++i) best = (best == -INFINITY ? 0 : best) + letterCounts[*i] * kForeignLetter;
                language = kNoLanguage;
            }
            total += best;
            allLetters += letters;
            if (letters > mostLetters) {
                mostLetters = letters;
                bestLanguage = language;
            }
            first = last;
        }
        const auto mainScript = bestLanguage == kNoLanguage ? Script::None : Languages[bestLanguage].Writing;
        double otherScripts = 0;
        for (std::size_t script = 1; script < counts.Runs.size(); ++script) {
            if (static_cast<Script>(script) == mainScript || mostLetters == 0) continue;
            otherScripts += counts.ShortRunLetters[script] * kOtherScript + counts.Runs[script] * kOtherScriptWord;
        }
        return {total + otherScripts, bestLanguage};
    }

    ScoringTables Tables() const {
        ScoringTables tables{PairNumber, Places, PairStart.size() - 1, {}};
        for (const auto& shapes : CaseShapesOfScripts()) {
            tables.CapitalsWord[static_cast<std::size_t>(shapes.Writing)] =
                static_cast<double>(shapes.Capitals) - static_cast<double>(shapes.Small);
        }
        return tables;
    }

    std::string_view LanguageName(std::size_t language) const {
        return language == kNoLanguage ? std::string_view() : Languages[language].Name;
    }

    LetterCounts NewCounts() const { return {std::vector<std::uint32_t>(Places, 0), std::vector<std::uint32_t>(Places, 0), {}}; }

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
            return (c.BeyondAscii ? kRareSign : 0) + (letterBefore && letterAfter && !c.BetweenLetters ? kInsideWord : 0);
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
        case CharKind::Digit:
            // Digits of other scripts (Arabic, Persian, Thai) stand apart from words, as ASCII
            // digits do in the text around them; one touching a word is where a letter was ("٦٦n").
            return c.BeyondAscii && (letterBefore || letterAfter) ? kSymbol + kBesideWord : 0;
        default: return 0;
    }
}

// The marks beyond ASCII that a wrong reading puts where letters were, alone or several in a
// row ("n╠╝mero", "n«–mero"): symbols, signs, punctuation, dashes, quotes.
constexpr std::size_t kLongestSymbolRun = 4;
[[gnu::always_inline]] inline bool IsSymbolLike(const Char& c) {
    switch (c.Kind) {
        case CharKind::Symbol:
        case CharKind::Sign:
        case CharKind::Fraction: return true;
        case CharKind::Punctuation:
        case CharKind::Dash:
        case CharKind::Opening:
        case CharKind::Closing: return c.BeyondAscii;
        default: return false;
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

// Counts of the listed pairs of a reading being scored, by pair number: kept for each thread
// and cleared after each reading, so that a short text's reading clears only its own pairs.
struct PairTally {
    std::vector<std::uint32_t> Counts;
    std::vector<std::uint32_t> Seen;
};

// Scores the n characters that charAt(i) gives; pairNumber: the model's listed pairs (see
// CharSetDetector::Model::PairNumber) of `places` places.
template <typename CharAt>
Plausibility ScoreChars(std::size_t n, CharAt charAt, LetterCounts& counts, const ScoringTables& tables) {
    thread_local PairTally tally;
    if (tally.Counts.size() < tables.Pairs) tally.Counts.assign(tables.Pairs, 0);
    tally.Seen.clear();
    Plausibility result;
    double score = 0;
    bool sentenceStart = false;  // a full stop, ! or ? and blanks came last
    const Char* before = nullptr;
    std::size_t wordBefore = 0;  // letters in a row right before the character
    // The run of letters of one script that the character ends or goes on with: its length, its
    // capitals, and what they were charged as capitals one by one.
    std::size_t run = 0, runCapitals = 0;
    double runCapitalCost = 0;
    bool symbolsAfterLetter = false;  // the character follows a letter and symbols only
    const auto endRun = [&] {
        if (run == 0) return;
        const auto script = static_cast<std::size_t>(before->Writing);
        if (run <= kShortRun) counts.ShortRunLetters[script] += static_cast<std::uint32_t>(run);
        else ++counts.Runs[script];
        // A word in capitals is a heading or an abbreviation: one cost for the word.
        if (run >= 2 && runCapitals == run) score += tables.CapitalsWord[script] - runCapitalCost;
        run = runCapitals = 0;
        runCapitalCost = 0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Char& c = charAt(i);
        if (c.Kind != CharKind::Letter || (run > 0 && before->Writing != c.Writing)) endRun();
        if (c.Kind == CharKind::Undefined || c.Kind == CharKind::Control) {
            score += c.Kind == CharKind::Undefined ? kUndefined : kControl;
            ++result.Faults;
        } else if (c.Kind == CharKind::Letter) {
            ++counts.Letters[c.Letter];
            if (wordBefore > 0 && before->Writing == c.Writing && before->Letter != 0 && c.Letter != 0) {
                ++counts.Followed[before->Letter];
                const std::uint16_t listed = tables.PairNumber[before->Letter * tables.Places + c.Letter];
                if (listed != 0 && tally.Counts[listed - 1]++ == 0) tally.Seen.push_back(listed - 1u);
            }
            ++run;
            if (c.Capital) {
                ++runCapitals;
                if (!sentenceStart) runCapitalCost += kCapital;
            }
            score += LetterCost(c, before, sentenceStart);
        } else if (c.Kind != CharKind::Space) {
            std::size_t wordAfter = 0;
            while (wordAfter <= kLongestUnit && i + 1 + wordAfter < n && charAt(i + 1 + wordAfter).Kind == CharKind::Letter) {
                ++wordAfter;
            }
            const bool digitBefore = before != nullptr && before->Kind == CharKind::Digit;
            std::size_t letterBefore = wordBefore;
            if (IsSymbolLike(c)) {
                // A run of such marks stands where one would: "n╠╝mero" has signs inside a word.
                if (letterBefore == 0 && symbolsAfterLetter) letterBefore = 1;
                for (std::size_t at = i + 1; wordAfter == 0 && at < n && at <= i + kLongestSymbolRun; ++at) {
                    const Char& next = charAt(at);
                    if (next.Kind == CharKind::Letter) wordAfter = 1;
                    if (!IsSymbolLike(next)) break;
                }
                symbolsAfterLetter = letterBefore > 0;
            }
            score += SignCost(c, letterBefore, digitBefore, wordAfter);
        }
        if (!IsSymbolLike(c)) symbolsAfterLetter = false;
        if (c.EndsSentence) sentenceStart = true;
        else if (c.Kind != CharKind::Space) sentenceStart = false;
        wordBefore = c.Kind == CharKind::Letter ? wordBefore + 1 : 0;
        before = &c;
    }
    endRun();
    result.Score = score;
    counts.Pairs.clear();
    for (const std::uint32_t number : tally.Seen) {
        counts.Pairs.emplace_back(number, tally.Counts[number]);
        tally.Counts[number] = 0;
    }
    return result;
}

}  // namespace

CharsScore CharSetDetector::Model::ScoreReadingChars(std::string_view sample, std::size_t set, const Reading& reading) const {
    CharsScore score{{}, NewCounts()};
    const ScoringTables tables = Tables();
    if (ByteChars[set]) {
        const auto& chars = *ByteChars[set];
        score.Chars = ScoreChars(
            sample.size(), [&](std::size_t i) -> const Char& { return chars[static_cast<unsigned char>(sample[i])]; },
            score.Counts, tables);
    } else {
        score.Chars = ScoreChars(
            reading.Chars.size(), [&](std::size_t i) -> const Char& { return reading.Chars[i]; }, score.Counts, tables);
    }
    return score;
}

Plausibility CharSetDetector::Model::Score(const CharsScore& chars, std::size_t set, const Reading& reading) const {
    Plausibility result = chars.Chars;
    const auto [languageScore, language] = BestLanguage(chars.Counts, Serves[set]);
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
        detection.Language = model_->LanguageName(scores[order.front()].Language);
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

std::pair<double, std::string_view> CharSetDetector::ScoreTextAndLanguage(std::u32string_view text) const {
    std::vector<Char> chars;
    chars.reserve(text.size());
    for (const char32_t c : text) chars.push_back(model_->Classify(c));
    LetterCounts counts = model_->NewCounts();
    const Plausibility result = ScoreChars(
        chars.size(), [&](std::size_t i) -> const Char& { return chars[i]; }, counts, model_->Tables());
    const auto [languageScore, language] = model_->BestLanguage(counts, std::vector<bool>(model_->Languages.size(), true));
    const std::string_view name = model_->LanguageName(language);
    return {result.Score + languageScore, name};
}

}  // namespace vkt
