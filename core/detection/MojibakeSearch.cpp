#include "detection/MojibakeSearch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <utility>

#include "charsets/CharSet.h"
#include "detection/Detection.h"
#include "detection/ExpectedSets.h"
#include "detection/LetterFrequencies.h"
#include "detection/TextCharacters.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

constexpr std::uint16_t kNoCode = 0xFFFF;
// One-step results that the search tries a second step on, the best first.
constexpr std::size_t kIntermediates = 6;
// A repair must gain this much on the model's score, and this much per character of the text
// beyond ASCII (what a mis-reading changes); clean texts measured in bench/repair stay below.
constexpr double kLeastGain = 8;
constexpr double kGainPerChangedChar = 1.5;
// Two steps are sought among far more chains than one, so that some chain fits a clean text
// by chance more often. Text that went wrong twice has nearly always been through UTF-8 once;
// two steps between 8-bit pages alone must gain this much more.
constexpr double kGainPerMoreStep = 4;
// Readings whose ranks differ less than this are told apart by their pages (see Likeliest).
constexpr double kNearlyAlike = 2;
// A repair whose every change turns an odd character into a letter of the text's language
// needs less (see EvidenceOfChanges): each such character is evidence of its own, even one
// alone. A character out of place is stronger evidence than a letter foreign to the language,
// which loan words and names have too.
constexpr double kLeastGainOutOfPlace = 3;
constexpr double kLeastGainForeignLetters = 4;
// No repair gains less than kLeastGainOutOfPlace: a candidate that does is left out before the
// costlier tests.
static_assert(kLeastGainOutOfPlace <= kLeastGainForeignLetters && kLeastGainOutOfPlace <= kLeastGain);
// How much lower a reading whose changes are all letters of the language may rank than the best
// one that is not, and still be taken.
constexpr double kLettersOverSigns = 8;
// What a page of a step that the text's language is not written in costs the step's rank.
constexpr double kUnexpectedPage = 5;
// In a text this short, one changed character alone cannot tell a mis-reading from a rare
// letter ("AЖ" is no "AĆ" read as Windows-1251): a repair there changes two at least.
constexpr std::size_t kShortText = 20;
// Text whose characters beyond ASCII are letters of its language where they stand reads well
// as it is: clean text has a stray sign touching a word now and then (at most one in
// kOutOfPlaceOneIn of its characters beyond ASCII), and a foreign letter in a name (one in
// kForeignOneIn); mojibake has an odd character in nearly every word, or, KOI8 read as
// Windows-1251, a small letter before capitals at least once a sentence. A text of fewer such
// characters may have none.
constexpr std::size_t kOutOfPlaceOneIn = 200;
constexpr std::size_t kForeignOneIn = 20;
// A line repaired on its own needs this many characters other than blanks: a heading in
// capitals, an option's placeholder or a table cell is too short to judge alone.
constexpr std::size_t kShortestLine = 20;

struct SearchSet {
    std::string Name;
    std::string Key;  // a table's key (see ExpectedPlace); empty for UTF-8
    bool Utf8 = false;
    std::array<char32_t, 256> Decode{};
    std::vector<std::uint16_t> Encode;  // 8-bit sets: the code of every BMP character, or kNoCode
    std::array<bool, 256> RoundTrips{}; // the code reads as a character that is written back as it
};

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

SearchSet EightBitSearchSet(const DetectableSet& set) {
    SearchSet search{set.Name, set.Key, false, AsMojibakeIsRead(set).Decode, std::vector<std::uint16_t>(0x10000, kNoCode), {}};
    for (std::size_t code = 0; code < 256; ++code) {
        const char32_t c = search.Decode[code];
        if (c < 0x10000 && search.Encode[c] == kNoCode) search.Encode[c] = static_cast<std::uint16_t>(code);
    }
    for (std::size_t code = 0; code < 256; ++code) {
        const char32_t c = search.Decode[code];
        search.RoundTrips[code] = c < 0x10000 && search.Encode[c] == code;
    }
    return search;
}

// The text written in the set, into `bytes`; false when the set lacks one of its characters.
bool WriteInto(std::u32string_view text, const SearchSet& set, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size() * (set.Utf8 ? 2 : 1));
    std::uint8_t buffer[4];
    for (const char32_t c : text) {
        if (set.Utf8) {
            if (c > 0x10FFFF || text::IsSurrogate(c)) return false;
            bytes.append(reinterpret_cast<const char*>(buffer), text::PutUtf8(buffer, c));
            continue;
        }
        const std::uint16_t code = c < 0x10000 ? set.Encode[c] : kNoCode;
        if (code == kNoCode) return false;
        bytes.push_back(static_cast<char>(code));
    }
    return true;
}

// The bytes read in the set, into `text`; false unless every code reads as a character that
// the set writes back as the same code (well-formed UTF-8, for UTF-8).
bool ReadExactlyInto(std::string_view bytes, const SearchSet& set, std::u32string& text) {
    text.clear();
    text.reserve(bytes.size());
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (set.Utf8) {
        for (std::size_t at = 0; at < bytes.size();) {
            const auto step = text::ReadUtf8(in + at, bytes.size() - at, true);
            if (!step.WellFormed) return false;
            text.push_back(step.Scalar);
            at += step.Length;
        }
        return true;
    }
    text.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(bytes[i]);
        if (!set.RoundTrips[code]) return false;
        text[i] = set.Decode[code];
    }
    return true;
}

bool IsAscii(std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; });
}

// What a repair changes: the characters that differ from the text's at the same place, or,
// when the lengths differ (UTF-8 undone), every character of the text beyond ASCII.
std::size_t ChangedChars(std::u32string_view text, std::u32string_view repaired) {
    if (text.size() == repaired.size()) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < text.size(); ++i) changed += text[i] != repaired[i] ? 1u : 0u;
        return changed;
    }
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char32_t c) { return c >= 0x80; }));
}

bool IsLetter(const CharInfo& c) { return c.Kind == CharKind::Letter; }

bool HasLetter(std::span<const LetterShare> letters, char32_t lower) {
    return std::any_of(letters.begin(), letters.end(), [&](const LetterShare& s) { return s.Letter == lower; });
}

// What a character that a repair changes was, seen in the text given.
enum class Oddness {
    None,
    // A letter of the script of the text's language that the language does not have
    // ("venerdô" in Italian).
    ForeignLetter,
    // A character that natural text seldom has where it stands: a control or an undefined
    // code; a symbol, sign, unit or fraction touching a letter; punctuation beyond ASCII between
    // two letters; a letter of another script than its neighbour, or a capital after a small
    // letter ("venerd∞", "Twee\u0089ntwintig", "BienenstÜcke").
    OutOfPlace,
};

Script ScriptOf(std::span<const LetterShare> letters) {
    return letters.empty() ? Script::None : ClassifyCharacter(letters.front().Letter).Writing;
}

// The letter at `at` belongs to a word (a run of letters) that has a letter of another script.
bool InMixedWord(std::u32string_view text, std::size_t at) {
    const Script script = ClassifyCharacter(text[at]).Writing;
    const auto differs = [&](std::size_t i) {
        const CharInfo c = ClassifyCharacter(text[i]);
        return IsLetter(c) && c.Writing != script;
    };
    for (std::size_t i = at; i > 0 && IsLetter(ClassifyCharacter(text[i - 1])); --i) {
        if (differs(i - 1)) return true;
    }
    for (std::size_t i = at + 1; i < text.size() && IsLetter(ClassifyCharacter(text[i])); ++i) {
        if (differs(i)) return true;
    }
    return false;
}

// One space away from `at`, on the side of `step` (-1 before, +1 after), a word of the script
// ends or begins.
bool WordOfScriptBeside(std::u32string_view text, std::size_t at, std::ptrdiff_t step, Script script) {
    const std::size_t space = at + static_cast<std::size_t>(step), letter = space + static_cast<std::size_t>(step);
    if (space >= text.size() || letter >= text.size() || text[space] != U' ') return false;
    const CharInfo c = ClassifyCharacter(text[letter]);
    return IsLetter(c) && c.Writing == script;
}

Oddness OddnessAt(std::u32string_view text, std::size_t at, std::span<const LetterShare> letters) {
    const CharInfo c = ClassifyCharacter(text[at]);
    const CharInfo before = at > 0 ? ClassifyCharacter(text[at - 1]) : CharInfo{};
    const CharInfo after = at + 1 < text.size() ? ClassifyCharacter(text[at + 1]) : CharInfo{};
    const bool letterBefore = IsLetter(before);
    const bool letterAfter = IsLetter(after);
    const auto outOfPlaceIf = [](bool odd) { return odd ? Oddness::OutOfPlace : Oddness::None; };
    switch (c.Kind) {
        case CharKind::Control:
        case CharKind::Undefined: return Oddness::OutOfPlace;
        case CharKind::Symbol:
        case CharKind::Sign:
        case CharKind::Fraction: return outOfPlaceIf(letterBefore || letterAfter);
        case CharKind::Unit: return outOfPlaceIf(letterBefore);
        case CharKind::Punctuation:
        case CharKind::Dash:
        case CharKind::Opening:
        case CharKind::Closing: return outOfPlaceIf(text[at] >= 0x80 && letterBefore && letterAfter);
        case CharKind::Letter:
            if (InMixedWord(text, at) || (letterBefore && c.Capital && !before.Capital)) return Oddness::OutOfPlace;
            if (HasLetter(letters, c.Lower)) return Oddness::None;
            if (c.Writing == ScriptOf(letters)) return Oddness::ForeignLetter;
            // A letter of another script standing alone is a sign of a formula ("α + β"), unless
            // it stands between two words of the language like one of its own ("frais α tous").
            return WordOfScriptBeside(text, at, -1, ScriptOf(letters)) && WordOfScriptBeside(text, at, 1, ScriptOf(letters))
                       ? Oddness::ForeignLetter
                       : Oddness::None;
        default: return Oddness::None;
    }
}

// The character at `at` is a letter of the language, of its neighbours' script, and no
// capital after a small letter.
bool FitsAsLetter(std::u32string_view text, std::size_t at, std::span<const LetterShare> letters) {
    const CharInfo c = ClassifyCharacter(text[at]);
    if (!IsLetter(c) || !HasLetter(letters, c.Lower)) return false;
    const CharInfo before = at > 0 ? ClassifyCharacter(text[at - 1]) : CharInfo{};
    const CharInfo after = at + 1 < text.size() ? ClassifyCharacter(text[at + 1]) : CharInfo{};
    if (IsLetter(before) && (before.Writing != c.Writing || (c.Capital && !before.Capital))) return false;
    return !IsLetter(after) || after.Writing == c.Writing;
}

std::span<const LetterShare> LettersOf(std::string_view language) {
    for (const auto& table : LetterFrequencyTables()) {
        if (table.Name == language) return table.Letters;
    }
    return {};
}

// The least oddness of the characters a repair changes, when every one of them becomes a
// letter of the repaired text's language; None otherwise. A foreign letter is odd only where
// the text given and its repair are of one language: a text that the model cannot tell the
// language of (a few words among commands) has no letters foreign to it.
Oddness EvidenceOfChanges(std::u32string_view text, std::string_view textLanguage, std::u32string_view repaired,
                          std::string_view language) {
    if (text.size() != repaired.size()) return Oddness::None;
    const auto letters = LettersOf(language);
    if (letters.empty()) return Oddness::None;
    Oddness least = Oddness::OutOfPlace;
    bool changed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == repaired[i]) continue;
        Oddness odd = OddnessAt(text, i, letters);
        if (odd == Oddness::ForeignLetter && textLanguage != language) odd = Oddness::None;
        if (odd == Oddness::None || !FitsAsLetter(repaired, i, letters)) return Oddness::None;
        least = std::min(least, odd);
        changed = true;
    }
    return changed ? least : Oddness::None;
}

double LeastGainFor(Oddness evidence) {
    switch (evidence) {
        case Oddness::OutOfPlace: return kLeastGainOutOfPlace;
        case Oddness::ForeignLetter: return kLeastGainForeignLetters;
        default: return kLeastGain;
    }
}

// The letters of a language the model knows that has every letter beyond ASCII of the text
// in its script: the language it fits best, or else another of that script (one accented
// letter among English words does not tell Spanish from French). Empty when none has them
// (Romanian "ș", Serbian "ђ", Kazakh "қ"): the model cannot place the language.
std::span<const LetterShare> PlacingLetters(std::u32string_view text, std::string_view language) {
    const auto best = LettersOf(language);
    if (best.empty()) return {};
    const Script script = ScriptOf(best);
    const auto hasAll = [&](std::span<const LetterShare> letters) {
        for (const char32_t c : text) {
            if (c < 0x80) continue;
            const CharInfo info = ClassifyCharacter(c);
            if (IsLetter(info) && info.Writing == script && !HasLetter(letters, info.Lower)) return false;
        }
        return true;
    };
    if (hasAll(best)) return best;
    for (const auto& table : LetterFrequencyTables()) {
        if (ScriptOf(table.Letters) == script && hasAll(table.Letters)) return table.Letters;
    }
    return {};
}

// The text's characters beyond ASCII are letters of a language the model places where they
// stand (see kOutOfPlaceOneIn), or of the language that fits it best but for a typing error
// ("tambień").
bool ReadsWell(std::u32string_view text, std::string_view language) {
    auto letters = PlacingLetters(text, language);
    if (letters.empty()) letters = LettersOf(language);
    if (letters.empty()) return false;
    std::size_t beyond = 0, outOfPlace = 0, foreign = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80) continue;
        ++beyond;
        const Oddness odd = OddnessAt(text, i, letters);
        outOfPlace += odd == Oddness::OutOfPlace ? 1 : 0;
        foreign += odd == Oddness::ForeignLetter ? 1 : 0;
    }
    return beyond > 0 && outOfPlace * kOutOfPlaceOneIn <= beyond && foreign * kForeignOneIn <= beyond;
}

// The model places the repaired text's language (see PlacingLetters), every letter beyond
// ASCII of another script stands in a word of its own script, and at most one in
// kForeignOneIn of its characters beyond ASCII is out of place. A repair into letters that no
// language the model knows has, or into signs that touch words, is a guess.
bool Placed(std::u32string_view text, std::string_view language) {
    const auto letters = PlacingLetters(text, language);
    if (letters.empty()) return false;
    const Script script = ScriptOf(letters);
    std::size_t beyond = 0, outOfPlace = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80) continue;
        const CharInfo c = ClassifyCharacter(text[i]);
        if (IsLetter(c) && c.Writing != script && InMixedWord(text, i)) return false;
        ++beyond;
        if (OddnessAt(text, i, letters) == Oddness::OutOfPlace) ++outOfPlace;
    }
    return outOfPlace * kForeignOneIn <= beyond;
}

std::size_t LettersBeyondAscii(std::u32string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char32_t c) {
        return c >= 0x80 && IsLetter(ClassifyCharacter(c));
    }));
}

// A mis-reading between 8-bit pages turns letters into letters, seldom into signs: a repair
// of one character for one that leaves fewer than half the letters beyond ASCII that the text
// has turns words into signs ("\fIΕΠΙΛΟΓΗ\fP" into "\fI¿╞¡╢╛ª¬\fP"). (UTF-8 read in a page
// gives two or three characters for one, letters and signs.)
// textLetters: LettersBeyondAscii(text), counted once for the many repairs of one text.
bool KeepsLetters(std::u32string_view text, std::size_t textLetters, std::u32string_view repaired) {
    return text.size() != repaired.size() || LettersBeyondAscii(repaired) * 2 >= textLetters;
}

bool KeepsLetters(std::u32string_view text, std::u32string_view repaired) {
    return KeepsLetters(text, LettersBeyondAscii(text), repaired);
}

// Characters other than blanks: what a line has to be judged by.
std::size_t Visible(std::u32string_view line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char32_t c) { return c != U' ' && c != U'\t' && c != U'\r'; }));
}

// A text with the model's score and the language whose letters fit it best.
struct Scored {
    std::u32string_view Text;
    double Score = 0;
    std::string_view Language;
};

// Some character that the repair changes becomes no letter: a sign or a quote.
bool LeavesSignsForLetters(std::u32string_view text, std::u32string_view repaired) {
    if (text.size() != repaired.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != repaired[i] && !IsLetter(ClassifyCharacter(repaired[i]))) return true;
    }
    return false;
}

bool TurnsOddIntoLetters(const Scored& text, const Scored& repaired) {
    return EvidenceOfChanges(text.Text, text.Language, repaired.Text, repaired.Language) != Oddness::None;
}

struct Candidate {
    Misreading Step;
    std::u32string Text;
    double Score = 0;
    std::string_view Language;  // whose letters fit Text best
    double Rank = 0;            // Score, less what the step's pages make it unlikely (see Unlikeliness)
    Scored AsScored() const { return {Text, Score, Language}; }
};

bool NamesWindowsPage(const std::string& name) {
    for (const std::string_view prefix : {"cp125", "windows-125"}) {
        const auto at = name.find(prefix);
        if (at == std::string::npos) continue;
        const auto digit = at + prefix.size();
        const bool pageDigit = digit < name.size() && name[digit] >= '0' && name[digit] <= '8';
        const bool ends = digit + 1 >= name.size() || !std::isdigit(static_cast<unsigned char>(name[digit + 1]));
        if (pageDigit && ends) return true;
    }
    return false;
}

}  // namespace

bool IsWindowsCodePage(std::string_view entry) {
    return NamesWindowsPage(Lowered(EntryFileName(entry))) || NamesWindowsPage(Lowered(entry));
}

DetectableSet AsMojibakeIsRead(DetectableSet set) {
    if (set.Form != TextForm::Bytes || !IsWindowsCodePage(set.Name)) return set;
    for (char32_t code = 0x80; code < 0xA0; ++code) {
        if (set.Decode[code] == kNoCharacter) set.Decode[code] = code;
    }
    return set;
}

struct MojibakeSearch::Sets {
    std::vector<SearchSet> List;
    CharSetDetector Model{{}};

    // Calls visit(step, result) for every single step that undoes a mis-reading of the text
    // exactly and changes it, until visit returns false; throughUtf8: only UTF-8 read in a page.
    template <typename Visit>
    void ForEachStep(std::u32string_view text, bool throughUtf8, Visit visit) const {
        std::string bytes;
        std::u32string original;
        for (std::size_t read = 0; read < List.size(); ++read) {
            if (!WriteInto(text, List[read], bytes)) continue;
            std::array<bool, 256> present{};
            for (const char byte : bytes) present[static_cast<unsigned char>(byte)] = true;
            for (std::size_t written = 0; written < List.size(); ++written) {
                if (written == read || (List[written].Utf8 && List[read].Utf8)) continue;
                if (throughUtf8 && !List[written].Utf8) continue;
                if (!List[written].Utf8 && !CodesRoundTrip(present, List[written])) continue;
                if (!ReadExactlyInto(bytes, List[written], original) || original == text) continue;
                if (!visit(Misreading{written, read}, std::as_const(original))) return;
            }
        }
    }

    // Every single step that undoes a mis-reading of the text exactly and changes it, one per
    // distinct result, the best scored first; throughUtf8: only UTF-8 read in a page.
    std::vector<Candidate> OneStep(std::u32string_view text, bool throughUtf8 = false) const {
        std::vector<Candidate> found;
        std::vector<std::size_t> hashes;  // of the texts found, to compare a new one only with its likes
        ForEachStep(text, throughUtf8, [&](Misreading step, const std::u32string& original) {
            const std::size_t hash = std::hash<std::u32string_view>{}(original);
            for (std::size_t i = 0; i < found.size(); ++i) {
                if (hashes[i] != hash || found[i].Text != original) continue;
                if (MoreExpected(step, found[i].Step, found[i].Language)) found[i].Step = step;
                return true;
            }
            const auto [score, language] = Model.ScoreTextAndLanguage(original);
            found.push_back({step, original, score, language});
            hashes.push_back(hash);
            return true;
        });
        for (auto& candidate : found) candidate.Rank = candidate.Score - Unlikeliness(candidate.Step, candidate.Language);
        std::stable_sort(found.begin(), found.end(),
                         [](const Candidate& a, const Candidate& b) { return a.Rank > b.Rank; });
        PutMostExpectedFirst(found);
        return found;
    }

    // Some single step from the middle text gives a text other than the one given that keeps
    // its letters, that the model places in a language and that scores at least
    // kLeastGainOutOfPlace above the floor: a second step can be believed (see Find) only then,
    // and only such a text needs a score to tell.
    bool MayBeBelievable(std::u32string_view middle, std::u32string_view given, std::size_t givenLetters,
                         const Scored& floor, bool throughUtf8) const {
        bool may = false;
        std::vector<std::pair<std::size_t, std::u32string>> judged;  // texts found wanting, by hash
        ForEachStep(middle, throughUtf8, [&](Misreading, const std::u32string& second) {
            if (second == given || !KeepsLetters(given, givenLetters, second)) return true;
            const std::size_t hash = std::hash<std::u32string_view>{}(second);
            const auto same = [&](const auto& seen) { return seen.first == hash && seen.second == second; };
            if (std::any_of(judged.begin(), judged.end(), same)) return true;
            may = Placed(second, Model.LanguageOf(second)) && Model.ScoreText(second) - floor.Score >= kLeastGainOutOfPlace;
            judged.emplace_back(hash, second);
            return !may;
        });
        return may;
    }

    // Readings that rank nearly alike differ in a letter or two that the model cannot tell
    // apart ("Bienenstöcke" and "Bienenstücke"); the one whose pages the language is written in
    // is the likelier mis-reading (cp1252 read as cp437, not Mac Roman read as KOI8-R). Of the
    // candidates (in the order of their rank) that `accept` takes, the likeliest; null for none.
    template <typename Accept>
    const Candidate* Likeliest(const std::vector<Candidate>& found, Accept accept) const {
        const Candidate* first = nullptr;
        const Candidate* most = nullptr;
        for (const auto& c : found) {
            if (first != nullptr && c.Rank < first->Rank - kNearlyAlike) break;
            if (!accept(c)) continue;
            if (first == nullptr) {
                first = most = &c;
            } else if (MoreExpected(c.Step, most->Step, c.Language) && MoreExpected(c.Step, most->Step, most->Language)) {
                most = &c;
            }
        }
        return most;
    }

    // A reading that turns every odd character into a letter of the language is likelier than
    // one the model scores a little higher that leaves signs where letters were ("»»n" for "één"):
    // `chosen`, or where it leaves signs, the likeliest of the candidates that `accept` takes
    // that gives letters instead, ranked at most kLettersOverSigns lower.
    template <typename Accept>
    const Candidate* PreferLetters(const Scored& text, const std::vector<Candidate>& found, const Candidate* chosen,
                                   Accept accept) const {
        if (chosen == nullptr || !LeavesSignsForLetters(text.Text, chosen->Text)) return chosen;
        const Candidate* letters =
            Likeliest(found, [&](const Candidate& c) { return accept(c) && TurnsOddIntoLetters(text, c.AsScored()); });
        return letters != nullptr && letters->Rank >= chosen->Rank - kLettersOverSigns ? letters : chosen;
    }

    void PutMostExpectedFirst(std::vector<Candidate>& found) const {
        const Candidate* most = Likeliest(found, [](const Candidate&) { return true; });
        if (most == nullptr) return;
        const auto at = found.begin() + (most - found.data());
        std::rotate(found.begin(), at, at + 1);
    }

    // Of two steps that undo a mis-reading alike, the one whose pages the text's language is
    // most often written in (German: cp1252 read as cp850, not cp1250 read as cp862).
    bool MoreExpected(Misreading step, Misreading than, std::string_view language) const {
        const auto places = [&](Misreading s) {
            return std::pair{ExpectedPlace(language, List[s.Written].Key), ExpectedPlace(language, List[s.Read].Key)};
        };
        return places(step) < places(than);
    }

    // Text is mis-read between the pages its language is written in far more often than between
    // others: each page of the step that the language does not expect (UTF-8 is expected of
    // every language) costs kUnexpectedPage.
    double Unlikeliness(Misreading step, std::string_view language) const {
        const auto unexpected = [&](std::size_t set) {
            return !List[set].Utf8 && ExpectedPlace(language, List[set].Key) == kNotExpected ? kUnexpectedPage : 0.0;
        };
        return unexpected(step.Written) + unexpected(step.Read);
    }

    bool InvolvesUtf8(Misreading step) const { return List[step.Written].Utf8 || List[step.Read].Utf8; }

    // The chain with one of its pages swapped for a page that reads every code outside 80-9F
    // alike (Latin-1 for cp1252); only chains of one step.
    std::vector<MisreadingChain> Siblings(const MisreadingChain& chain) const {
        std::vector<MisreadingChain> siblings;
        if (chain.size() != 1) return siblings;
        const auto alike = [&](std::size_t a, std::size_t b) {
            if (a == b || List[a].Utf8 || List[b].Utf8) return false;
            for (std::size_t code = 0; code < 256; ++code) {
                if ((code < 0x80 || code >= 0xA0) && List[a].Decode[code] != List[b].Decode[code]) return false;
            }
            return true;
        };
        for (std::size_t other = 0; other < List.size(); ++other) {
            if (alike(chain[0].Read, other)) siblings.push_back({{chain[0].Written, other}});
            if (alike(chain[0].Written, other)) siblings.push_back({{other, chain[0].Read}});
        }
        return siblings;
    }

    static bool CodesRoundTrip(const std::array<bool, 256>& present, const SearchSet& set) {
        for (std::size_t code = 0; code < 256; ++code) {
            if (present[code] && !set.RoundTrips[code]) return false;
        }
        return true;
    }

    // The repair of the text, one step before two (see MojibakeSearch::Find); throughUtf8: only
        // chains whose every step is from or to UTF-8.
        std::optional<MojibakeRepair> Find(std::u32string_view text, bool throughUtf8) const {
        if (IsAscii(text)) return std::nullopt;
        const auto [textScore, textLanguage] = Model.ScoreTextAndLanguage(text);
        const Scored given{text, textScore, textLanguage};
        if (ReadsWell(text, textLanguage)) return std::nullopt;
        const auto oneStep = OneStep(text, throughUtf8);
        if (oneStep.empty()) return std::nullopt;
        std::optional<MojibakeRepair> best;
        const std::size_t textLetters = LettersBeyondAscii(text);
        // Of the single steps that do clearly better than the text, the likeliest.
        const auto clearlyBetter = [&](const Candidate& c) {
            return c.Score - textScore >= kLeastGainOutOfPlace && KeepsLetters(text, textLetters, c.Text) &&
                   Placed(c.Text, c.Language) && ClearlyBetter(given, c.AsScored());
        };
        const Candidate* bestOne = PreferLetters(given, oneStep, Likeliest(oneStep, clearlyBetter), clearlyBetter);
        if (bestOne != nullptr) best = MojibakeRepair{{bestOne->Step}, bestOne->Text, bestOne->Score - textScore};
        // A second step must do clearly better than the best single one (or than the text).
        const Candidate& highest = *std::max_element(oneStep.begin(), oneStep.end(),
                                                     [](const Candidate& a, const Candidate& b) { return a.Score < b.Score; });
        const Scored floor = highest.Score > textScore ? highest.AsScored() : given;
        double bestTwo = -INFINITY;  // the rank of the best two-step repair
        for (std::size_t i = 0; i < oneStep.size(); ++i) {
            // UTF-8 read as a code page is the commonest first mis-reading: its undoing is always
            // tried as the middle text, however many pages read the text better in one step.
            if (i >= kIntermediates && !List[oneStep[i].Step.Written].Utf8) continue;
            const Candidate& middle = oneStep[i];
            const double middleUnlikeliness = middle.Score - middle.Rank;
            if (throughUtf8 && !List[middle.Step.Written].Utf8) continue;
            if (!MayBeBelievable(middle.Text, text, textLetters, floor, throughUtf8)) continue;
            const auto seconds = OneStep(middle.Text, throughUtf8);
            // The tests that need no more than the scores come first.
            const auto believable = [&](const Candidate& second) {
                const bool rareChain = !InvolvesUtf8(second.Step) && !InvolvesUtf8(middle.Step);
                // Two mis-readings between 8-bit pages alone are rare enough to be believed only
                // between the pages the languages are written in.
                if (rareChain && second.Rank - middleUnlikeliness < second.Score) return false;
                if (second.Score - floor.Score < kLeastGainOutOfPlace || second.Text == text ||
                    !KeepsLetters(text, textLetters, second.Text) || !Placed(second.Text, second.Language)) {
                    return false;
                }
                return ClearlyBetter(floor, second.AsScored(), rareChain ? 1 : 0);
            };
            // A middle text competes with its highest believable second step; the repair taken
            // from it is the likeliest of its readings.
            const Candidate* highestSecond = nullptr;
            for (const auto& second : seconds) {
                if ((highestSecond == nullptr || second.Rank > highestSecond->Rank) && believable(second)) highestSecond = &second;
            }
            if (highestSecond == nullptr || highestSecond->Rank - middleUnlikeliness <= bestTwo) continue;
            bestTwo = highestSecond->Rank - middleUnlikeliness;
            const Candidate* second = PreferLetters(middle.AsScored(), seconds, highestSecond, believable);
            best = MojibakeRepair{{second->Step, middle.Step}, second->Text, second->Score - textScore};
        }
        return best;
    }

    // moreSteps: how many rare mis-readings (see kGainPerMoreStep) the repair undoes beyond the first.
    static bool ClearlyBetter(const Scored& text, const Scored& repaired, std::size_t moreSteps = 0) {
        const double gain = repaired.Score - text.Score;
        const std::size_t changed = ChangedChars(text.Text, repaired.Text);
        if (changed < 2 && text.Text.size() < kShortText) return false;
        const double least =
            moreSteps == 0 ? LeastGainFor(EvidenceOfChanges(text.Text, text.Language, repaired.Text, repaired.Language))
                           : kLeastGain;
        return gain >= least + kGainPerMoreStep * static_cast<double>(moreSteps) &&
               gain >= kGainPerChangedChar * static_cast<double>(changed);
    }
};

MojibakeSearch::MojibakeSearch(std::span<const DetectableSet> sets) : sets_(std::make_unique<Sets>()) {
    std::vector<const DetectableSet*> windows;
    for (const auto& set : sets) {
        if (set.Form == TextForm::Bytes && IsWindowsCodePage(set.Name)) windows.push_back(&set);
    }
    std::stable_sort(windows.begin(), windows.end(), [](const DetectableSet* a, const DetectableSet* b) {
        return Lowered(EntryFileName(a->Name)) < Lowered(EntryFileName(b->Name));
    });
    for (const auto* set : windows) sets_->List.push_back(EightBitSearchSet(*set));
    for (const auto& set : sets) {
        if (set.Form == TextForm::Bytes && !IsWindowsCodePage(set.Name)) sets_->List.push_back(EightBitSearchSet(set));
    }
    for (const auto& set : sets) {
        if (set.Form == TextForm::Utf8) sets_->List.push_back(SearchSet{set.Name, {}, true, {}, {}, {}});
    }
}

MojibakeSearch::~MojibakeSearch() = default;
MojibakeSearch::MojibakeSearch(MojibakeSearch&&) noexcept = default;
MojibakeSearch& MojibakeSearch::operator=(MojibakeSearch&&) noexcept = default;

const std::string& MojibakeSearch::SetName(std::size_t set) const { return sets_->List[set].Name; }

bool MojibakeSearch::PassesUtf8(const MisreadingChain& chain) const {
    return std::any_of(chain.begin(), chain.end(), [&](Misreading step) { return sets_->List[step.Written].Utf8; });
}

std::optional<std::u32string> MojibakeSearch::Undo(std::u32string_view text, const MisreadingChain& chain) const {
    UndoBuffers buffers;
    const auto undone = Undo(text, chain, buffers);
    if (!undone) return std::nullopt;
    return std::u32string(*undone);
}

std::optional<std::u32string_view> MojibakeSearch::Undo(std::u32string_view text, const MisreadingChain& chain,
                                                        UndoBuffers& buffers) const {
    std::u32string_view result = text;
    std::size_t into = 0;
    for (auto step = chain.rbegin(); step != chain.rend(); ++step, into ^= 1) {
        if (!WriteInto(result, sets_->List[step->Read], buffers.Bytes) ||
            !ReadExactlyInto(buffers.Bytes, sets_->List[step->Written], buffers.Texts[into])) {
            return std::nullopt;
        }
        result = buffers.Texts[into];
    }
    return result;
}

bool MojibakeSearch::RepairsLine(std::u32string_view line, std::u32string_view repaired) const {
    if (repaired == line) return false;
    const auto [textScore, textLanguage] = sets_->Model.ScoreTextAndLanguage(line);
    if (ReadsWell(line, textLanguage)) return false;
    const auto [repairedScore, language] = sets_->Model.ScoreTextAndLanguage(repaired);
    return Placed(repaired, language) && KeepsLetters(line, repaired) && repairedScore > textScore;
}

std::optional<MojibakeRepair> MojibakeSearch::Find(std::u32string_view text) const {
    return sets_->Find(text, false);
}

LineRepairs MojibakeSearch::FindByLine(std::u32string_view text) const {
    struct Line {
        std::size_t Number;
        std::u32string_view Text;
    };
    std::vector<Line> lines, repaired, unrepaired;
    std::vector<MisreadingChain> chains;  // per repaired line
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size(); ++number) {
        const auto end = std::min(text.find(U'\n', start), text.size());
        if (const auto line = text.substr(start, end - start); !IsAscii(line)) lines.push_back({number, line});
        start = end + 1;
    }
    for (const auto& line : lines) {
        const auto found = Visible(line.Text) < kShortestLine ? std::nullopt : sets_->Find(line.Text, true);
        (found ? repaired : unrepaired).push_back(line);
        if (found) chains.push_back(found->Chain);
    }
    // The other lines take a chain that lines long enough to judge proved, or its sibling (a
    // file read as Latin-1 has C1 controls where cp1252 has quotes), where it reads better: a
    // short line, or one word broken among clean ones.
    std::vector<MisreadingChain> proven;
    for (const auto& chain : chains) {
        auto candidates = sets_->Siblings(chain);
        candidates.insert(candidates.begin(), chain);
        for (auto& candidate : candidates) {
            if (std::find(proven.begin(), proven.end(), candidate) == proven.end()) proven.push_back(std::move(candidate));
        }
    }
    for (const auto& line : unrepaired) {
        for (const auto& chain : proven) {
            const auto undone = Undo(line.Text, chain);
            if (!undone || !RepairsLine(line.Text, *undone)) continue;
            repaired.push_back(line);
            chains.push_back(chain);
            break;
        }
    }
    // A sibling that a line needed takes the lines its chain undoes alike: one mis-reading.
    for (std::size_t i = 0; i < chains.size(); ++i) {
        for (std::size_t j = 0; j < chains.size(); ++j) {
            if (chains[j] == chains[i]) continue;
            const auto siblings = sets_->Siblings(chains[j]);
            if (std::find(siblings.begin(), siblings.end(), chains[i]) == siblings.end()) continue;
            if (Undo(repaired[j].Text, chains[i]) == Undo(repaired[j].Text, chains[j])) chains[j] = chains[i];
        }
    }
    LineRepairs repairs;
    std::vector<std::size_t> uses;
    for (std::size_t i = 0; i < repaired.size(); ++i) {
        repairs.Lines.push_back({repaired[i].Number, chains[i]});
        const auto known = std::find(repairs.Chains.begin(), repairs.Chains.end(), chains[i]);
        if (known != repairs.Chains.end()) {
            ++uses[static_cast<std::size_t>(known - repairs.Chains.begin())];
            continue;
        }
        repairs.Chains.push_back(chains[i]);
        uses.push_back(1);
    }
    std::stable_sort(repairs.Lines.begin(), repairs.Lines.end(),
                     [](const LineRepair& a, const LineRepair& b) { return a.Line < b.Line; });
    std::vector<std::size_t> order(repairs.Chains.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return uses[a] > uses[b]; });
    std::vector<MisreadingChain> sorted;
    for (const auto i : order) sorted.push_back(repairs.Chains[i]);
    repairs.Chains = std::move(sorted);
    return repairs;
}

}  // namespace vkt
