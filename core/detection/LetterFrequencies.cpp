/*
 * Turns hand-readable lists of letter shares, one string per language, into the flat tables that
 * LetterFrequencyTables hands out. The work is done by the compiler: one pass over the strings
 * counts the entries, a second writes them into a single array, and a third cuts that array into
 * one span per language. The three passes agree because they share one parser, ForEachShare, and
 * walk the languages in the same order. Nothing is allocated or initialised at run time, and the
 * results are constant, so callers share them without locks.
 */
#include "detection/LetterFrequencies.h"

#include <array>
#include <iterator>

namespace vkt {
namespace {

// The source form of one language, before parsing. Both views refer to string literals, so they
// stay valid for the whole run.
struct LanguageText {
    // Serves as a key: LettersOf in MojibakeSearch.cpp compares it exactly with the language name
    // the model reports, so a changed spelling there finds no letters. Two entries may bear the
    // same name.
    std::string_view Name;
    // Each small letter of the language with its share in percent of all letters of everyday
    // prose, rounded, the most frequent first ("e12.7 t9.1 ..."); letters missing from the list
    // do not belong to the language. tools/letter-shares prints these lists.
    std::u32string_view Shares;
};

constexpr LanguageText kTexts[] = {
    {"English", U"e12.7 t9.1 a8.2 o7.5 i7.0 n6.7 s6.3 h6.1 r6.0 d4.3 l4.0 c2.8 u2.8 m2.4 w2.4 f2.2 "
                U"g2.0 y2.0 p1.9 b1.5 v1.0 k0.8 j0.15 x0.15 q0.1 z0.07"},
    {"German", U"e16.4 n9.8 s7.3 r7.0 i6.6 a6.5 t6.2 d5.1 h4.6 u4.2 l3.4 g3.0 c2.7 o2.6 m2.5 b1.9 "
               U"w1.9 f1.7 k1.4 z1.1 v0.8 p0.7 ü0.65 ä0.55 ß0.3 ö0.3 j0.27 y0.04 x0.03 q0.02"},
    {"French", U"e14.7 s7.9 a7.6 i7.5 t7.2 n7.1 r6.6 u6.3 o5.8 l5.5 d3.7 c3.3 p3.0 m3.0 é1.9 v1.6 "
               U"q1.4 f1.1 b0.9 g0.9 h0.7 j0.6 à0.5 x0.4 è0.3 y0.3 ê0.2 z0.15 ç0.09 ù0.06 û0.06 "
               U"â0.05 î0.05 ô0.05 k0.05 w0.04 œ0.02 ë0.01 ï0.01"},
    // Spanish; counted by tools/letter-shares in bench/corpus/tuned/es.txt (1210 letters).
    {"Spanish", U"e14.1 a13.0 s7.6 o7.3 n6.9 r6.5 l6.0 u5.0 d4.9 c4.1 t4.1 i3.9 p3.3 m2.7 b1.3 "
                U"h0.99 q0.99 y0.99 z0.91 j0.83 v0.83 ó0.74 f0.66 g0.58 á0.58 é0.41 í0.41 ñ0.25 "
                U"ú0.08 k0.01 w0.01 x0.01 ü0.01"},
    // Portuguese; counted by tools/letter-shares in bench/corpus/tuned/pt.txt (1195 letters).
    {"Portuguese", U"a13.5 e11.4 o11.1 s7.2 r6.5 d6.4 i5.8 m5.5 u4.3 n4.1 t3.8 c3.4 p3.3 l1.8 v1.4 "
                   U"q1.3 f1.2 h1.2 b1.0 ã1.0 á0.75 z0.67 g0.59 j0.59 ç0.59 x0.42 é0.42 à0.17 ú0.17 "
                   U"â0.08 ê0.08 í0.08 ó0.08 õ0.08 k0.01 w0.01 y0.01 ô0.01"},
    // Italian; counted by tools/letter-shares in bench/corpus/tuned/it.txt (1277 letters).
    {"Italian", U"a12.3 i10.7 o9.6 e9.4 r7.4 n6.7 l6.1 t5.7 c4.9 s4.5 p4.0 u3.4 d3.2 m3.1 b1.6 g1.5 "
                U"v1.3 h1.1 f1.0 z0.86 q0.31 è0.31 à0.23 ì0.23 ò0.23 é0.16 ù0.08 j0.01 k0.01 w0.01 "
                U"x0.01 y0.01 í0.01 î0.01 ó0.01"},
    // Dutch; counted by tools/letter-shares in bench/corpus/tuned/nl.txt (1345 letters).
    {"Dutch", U"e20.6 n9.5 t7.5 a7.1 r6.5 i6.4 d5.3 o4.8 k3.6 l3.2 s3.2 g2.7 h2.6 j2.6 p2.2 v2.2 "
              U"m1.9 u1.7 w1.7 z1.3 b1.1 c1.1 f1.1 ï0.07 q0.01 x0.01 y0.01 á0.01 è0.01 é0.01 ë0.01 "
              U"ó0.01 ö0.01 ü0.01"},
    // Swedish; counted by tools/letter-shares in bench/corpus/tuned/sv.txt (1197 letters).
    {"Swedish", U"e9.4 a9.2 r9.0 t8.7 n8.6 s5.9 i5.5 o4.8 l4.3 d4.2 m4.2 g3.5 k3.2 v2.4 f2.3 ä2.3 "
                U"h1.8 p1.8 c1.6 å1.6 u1.5 ö1.4 b1.3 j0.75 y0.33 é0.17 q0.01 w0.01 x0.01 z0.01"},
    // Danish; counted by tools/letter-shares in bench/corpus/tuned/da.txt (1171 letters).
    {"Danish", U"e16.2 r7.9 n6.9 t6.9 s6.1 a5.7 d5.7 i5.4 g5.0 o5.0 k4.7 l4.6 m4.0 f2.8 v2.6 p1.8 "
               U"b1.5 u1.3 æ1.2 ø1.2 å1.0 h0.94 y0.68 j0.51 c0.17 é0.09 q0.01 w0.01 x0.01 z0.01"},
    // Norwegian; counted by tools/letter-shares in bench/corpus/tuned/no.txt (1185 letters).
    {"Norwegian", U"e16.5 t8.6 r7.8 n7.3 s6.5 a5.7 k5.7 i5.5 l5.1 o4.9 g4.8 m3.5 d3.2 v2.8 p2.2 "
                  U"f1.7 b1.4 å1.4 ø1.3 h1.0 j1.0 y0.93 u0.84 æ0.34 é0.08 c0.01 q0.01 w0.01 x0.01 "
                  U"z0.01 ò0.01 ó0.01 ô0.01"},
    // Finnish; counted by tools/letter-shares in bench/corpus/tuned/fi.txt (1264 letters).
    {"Finnish", U"a14.8 i10.1 n7.7 t7.5 e7.4 s7.0 l6.7 k5.9 o5.1 u4.7 m4.4 ä4.2 p2.8 j2.5 v2.2 h2.0 "
                U"r2.0 y1.3 d0.87 ö0.40 g0.08 b0.01 c0.01 f0.01 q0.01 w0.01 x0.01 z0.01 å0.01 š0.01 "
                U"ž0.01"},
    // Icelandic; counted by tools/letter-shares in bench/corpus/tuned/is.txt (1198 letters).
    {"Icelandic", U"a8.5 i7.9 r7.4 n7.3 t6.3 s5.5 u5.5 e5.3 m4.8 ð4.7 k4.2 l4.2 g4.0 f3.9 o2.5 v2.1 "
                  U"í1.8 h1.7 á1.4 ú1.4 b1.3 d1.3 þ1.2 y1.1 ó1.0 ö0.92 j0.67 p0.67 æ0.67 é0.67 "
                  U"x0.08 c0.01 q0.01 w0.01 z0.01 ý0.01"},
    {"Czech", U"o8.7 e7.7 n6.5 a6.2 t5.7 s4.6 v4.5 i4.4 l4.0 r3.9 k3.7 d3.6 p3.4 í3.2 m3.2 u3.0 "
              U"á2.2 z2.1 j2.1 y1.9 b1.7 c1.6 ě1.6 h1.3 é1.2 ř1.2 č1.0 ž1.0 ý1.0 š0.8 ů0.6 f0.3 "
              U"ú0.15 g0.1 ň0.1 ť0.05 ď0.05 x0.05 w0.05 ó0.03 q0.01"},
    {"Polish", U"a8.9 i8.2 o7.8 e7.7 z5.6 n5.5 r4.7 w4.7 s4.3 t4.0 c4.0 y3.8 k3.5 d3.3 p3.1 m2.8 "
               U"u2.5 j2.3 l2.1 ł1.8 b1.5 g1.4 ę1.1 h1.1 ą1.0 ó0.85 ż0.8 ś0.7 ć0.4 f0.3 ń0.2 ź0.06 "
               U"v0.03 x0.02 q0.01"},
    {"Turkish", U"a11.9 e8.9 i8.6 n7.5 r6.7 l5.9 ı5.1 k4.7 d4.7 m3.8 y3.3 u3.2 t3.1 s3.0 b2.8 o2.5 "
                U"ü1.9 ş1.8 z1.5 g1.3 ç1.2 h1.2 ğ1.1 v1.0 c1.0 p0.9 ö0.8 f0.5 â0.1 İ0.06 î0.05 j0.03 "
                U"w0.01 x0.01 q0.01"},
    {"Lithuanian", U"i14.0 a11.9 s7.9 o6.1 e5.8 r5.5 t5.5 n5.0 u4.5 k4.5 l3.4 m3.4 p2.7 d2.6 v2.4 "
                   U"j2.3 g1.8 ė1.7 y1.4 b1.3 ų1.2 š1.1 ž0.8 ą0.6 į0.6 ū0.5 c0.4 č0.4 z0.3 ę0.2 "
                   U"f0.2 h0.1 w0.01 x0.01 q0.01"},
    {"Russian", U"о10.97 е8.45 а8.01 и7.35 н6.7 т6.26 с5.47 р4.73 в4.54 л4.4 к3.49 м3.21 д2.98 "
                U"п2.81 у2.62 я2.01 ы1.9 ь1.74 г1.7 з1.65 б1.59 ч1.44 й1.21 х0.97 ж0.94 ш0.73 ю0.64 "
                U"ц0.48 щ0.36 э0.32 ф0.26 ё0.1 ъ0.04"},
    {"Ukrainian", U"о9.4 а8.0 н6.5 и6.1 і5.9 в5.4 т5.0 е4.8 р4.7 с4.2 к3.6 л3.5 у3.3 д3.2 м3.1 п2.9 "
                  U"я2.3 з2.1 ь1.7 г1.6 б1.6 ч1.3 х1.2 ї0.9 й0.9 ц0.9 ж0.8 ю0.8 ш0.8 є0.4 щ0.4 ф0.3 "
                  U"ґ0.05"},
    {"Greek", U"α10.5 ο8.6 τ8.0 ε7.8 ι7.2 ν6.7 σ4.4 ρ4.4 η4.1 κ4.0 υ3.9 π3.8 μ3.2 λ2.8 ς2.5 ά1.8 "
              U"γ1.7 ί1.6 ό1.6 δ1.6 έ1.4 ω1.4 ή1.2 θ1.2 χ1.0 ύ0.8 φ0.8 ώ0.6 β0.6 ξ0.4 ζ0.3 ψ0.15 "
              U"ϊ0.05 ΐ0.01 ϋ0.01 ΰ0.01"},
    // Hebrew; counted by tools/letter-shares in bench/corpus/tuned/he.txt (916 letters).
    {"Hebrew", U"ה11.2 י10.8 ו8.8 ר7.2 ל6.3 ב5.7 ש5.3 א5.2 ת5.2 ח3.6 מ3.6 נ3.5 ם2.9 ע2.9 ק2.5 ד2.4 "
               U"פ2.4 כ2.2 ג1.4 ס1.4 ן1.3 צ1.2 ט0.98 ז0.66 ך0.44 ף0.33 ץ0.22"},
    // Arabic; counted by tools/letter-shares in bench/corpus/tuned/ar.txt (959 letters).
    {"Arabic", U"ا14.2 ل10.5 ي7.0 ت5.9 ن5.9 م4.8 ب4.5 ر4.3 د4.0 و4.0 ة3.2 ع3.1 ف3.1 أ2.8 ك2.6 ح2.4 "
               U"ق2.3 س2.2 ه2.1 ط1.8 ج1.5 ش1.4 خ1.0 ص0.94 ى0.94 ث0.63 ء0.52 إ0.52 ئ0.42 ظ0.42 ذ0.31 "
               U"ض0.31 ز0.21 غ0.21 آ0.01 ؤ0.01 ػ0.01 ؼ0.01 ؽ0.01 ؾ0.01 ؿ0.01 ـ0.01"},
    // Thai: consonants, vowels and tone marks; counted by tools/letter-shares in bench/corpus/tuned/th.txt (1153 letters).
    {"Thai", U"น8.2 า6.9 เ5.8 \u0E485.7 ง4.5 ร4.5 อ4.5 ม3.7 ก3.3 \u0E493.0 ล2.9 ว2.8 \u0E312.7 "
             U"\u0E352.6 ย2.5 ะ2.3 ท2.3 ส2.3 ห2.2 แ2.0 ข1.8 ใ1.8 บ1.7 ด1.6 \u0E371.5 ค1.4 ป1.3 "
             U"\u0E341.3 ไ1.3 ต1.1 จ0.95 \u0E380.95 \u0E390.87 ช0.78 พ0.78 \u0E360.69 \u0E470.69 "
             U"ำ0.61 ๆ0.61 ถ0.43 ญ0.35 \u0E4C0.35 ฉ0.26 ณ0.26 ฝ0.26 ฟ0.26 ภ0.26 ฤ0.26 ซ0.17 ศ0.17 "
             U"โ0.17 ธ0.09 ผ0.09 ษ0.09 ฃ0.01 ฅ0.01 ฆ0.01 ฌ0.01 ฎ0.01 ฏ0.01 ฐ0.01 ฑ0.01 ฒ0.01 ฦ0.01 "
             U"ฬ0.01 ฮ0.01 ฯ0.01 \u0E3A0.01 ๅ0.01 \u0E4A0.01 \u0E4B0.01 \u0E4D0.01 \u0E4E0.01"},
    // Vietnamese, precomposed as UTF-8 and UTF-16 text has it; counted by tools/letter-shares in bench/corpus/tuned/vi.txt (1047 letters).
    {"Vietnamese", U"n12.2 h7.7 t6.6 g6.1 i6.1 c5.7 m3.5 v3.1 à3.0 đ3.0 a2.9 u2.6 ô2.3 b2.1 r1.8 "
                   U"á1.8 ư1.7 s1.5 o1.3 ố1.1 ớ1.1 y0.96 ó0.96 ú0.96 ế0.96 ộ0.96 ờ0.96 ê0.86 p0.76 "
                   U"ề0.76 l0.67 ả0.67 ở0.67 k0.57 â0.57 ạ0.57 ơ0.48 ể0.48 ọ0.48 ỏ0.48 ồ0.48 ủ0.48 "
                   U"ứ0.48 e0.38 q0.38 x0.38 ã0.38 ù0.38 ă0.38 ầ0.38 ậ0.38 ắ0.38 d0.29 ấ0.29 ệ0.29 "
                   U"ổ0.29 ữ0.29 è0.19 ì0.19 ũ0.19 ằ0.19 ẹ0.19 ẻ0.19 ẽ0.19 ợ0.19 ụ0.19 é0.10 í0.10 "
                   U"ò0.10 ý0.10 ĩ0.10 ặ0.10 ễ0.10 ị0.10 ừ0.10 ử0.10 ự0.10 Ạ0.01 Ả0.01 Ấ0.01 Ầ0.01 "
                   U"Ẩ0.01 ẩ0.01 Ẫ0.01 ẫ0.01 Ậ0.01 Ắ0.01 Ằ0.01 Ẳ0.01 ẳ0.01 Ẵ0.01 ẵ0.01 Ặ0.01 Ẹ0.01 "
                   U"Ẻ0.01 Ẽ0.01 Ế0.01 Ề0.01 Ể0.01 Ễ0.01 Ệ0.01 Ỉ0.01 ỉ0.01 Ị0.01 Ọ0.01 Ỏ0.01 Ố0.01 "
                   U"Ồ0.01 Ổ0.01 Ỗ0.01 ỗ0.01 Ộ0.01 Ớ0.01 Ờ0.01 Ở0.01 Ỡ0.01 ỡ0.01 Ợ0.01 Ụ0.01 Ủ0.01 "
                   U"Ứ0.01 Ừ0.01 Ử0.01 Ữ0.01 Ự0.01 Ỳ0.01 ỳ0.01 Ỵ0.01 ỵ0.01 Ỷ0.01 ỷ0.01 Ỹ0.01 ỹ0.01"},
    // Vietnamese as Windows-1258 writes it: most tone marks apart, after their letter; counted by tools/letter-shares in bench/corpus/tuned/vi.txt (1210 letters).
    {"Vietnamese", U"n10.6 h6.7 t5.7 i5.6 g5.3 c5.0 ô4.4 a3.9 \u03013.7 m3.1 \u03233.1 u3.0 ê3.0 "
                   U"ơ2.9 \u03092.9 \u03002.7 v2.6 à2.6 đ2.6 ư2.4 o2.1 b1.8 r1.6 á1.6 â1.4 s1.3 "
                   U"\u03031.1 y0.91 ă0.91 e0.83 ó0.83 ú0.83 p0.66 l0.58 k0.50 q0.33 x0.33 ù0.33 "
                   U"d0.25 è0.17 é0.08 í0.08"},
};

// Takes ASCII digits only and works in constant expressions, which std::isdigit does not; that
// function is also undefined for most values beyond a byte, such as Cyrillic letters.
constexpr bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A list's shares one by one: a letter, then the digits of its share.
template <typename Take>
constexpr void ForEachShare(std::u32string_view list, Take take) {
    for (std::size_t at = 0; at < list.size();) {
        // Blanks only help the reader: an entry also ends where the next letter begins. Other
        // white space is not skipped and would be taken for a letter.
        if (list[at] == U' ') {
            ++at;
            continue;
        }
        // Taken without a test, so each round moves on by at least one character and the loop
        // ends. A letter has to be a single code point: a base letter with a combining mark after
        // it would give two entries, the first with share 0.
        const char32_t letter = list[at++];
        // Stays 0 when no digits follow the letter.
        double share = 0;
        double unit = 0;  // the place of the next digit after the point; 0 before it
        // The size is tested first, so the last entry of a list, which has no blank after it, does
        // not read past the end.
        for (; at < list.size() && (IsDigit(list[at]) || list[at] == U'.'); ++at) {
            if (list[at] == U'.') {
                unit = 0.1;
            } else if (unit == 0) {
                // Before the point: "12" goes 0, 1, 12.
                share = share * 10 + static_cast<double>(list[at] - U'0');
            } else {
                // After the point each digit weighs a tenth of the one before: "0.15" adds 0.1 ×
                // 1, then 0.01 × 5.
                share += unit * static_cast<double>(list[at] - U'0');
                unit /= 10;
            }
        }
        // Summed as double and narrowed once here, so that rounding does not build up from digit
        // to digit.
        take(LetterShare{letter, static_cast<float>(share)});
    }
}

// Runs the same parser as the filling pass and ignores the values, so the count cannot differ from
// what is later written.
constexpr std::size_t CountShares(std::u32string_view list) {
    std::size_t count = 0;
    ForEachShare(list, [&](LetterShare) { ++count; });
    return count;
}

// The array's size has to be a constant before the array can be filled, hence a counting pass of
// its own.
constexpr std::size_t kShareCount = [] {
    std::size_t count = 0;
    for (const auto& text : kTexts) count += CountShares(text.Shares);
    return count;
}();

constexpr std::array<LetterShare, kShareCount> kShares = [] {
    std::array<LetterShare, kShareCount> shares{};
    std::size_t at = 0;
    // `at` runs on across languages, so their letters lie end to end. A write past the end would
    // stop the build, since this is evaluated as a constant.
    for (const auto& text : kTexts) ForEachShare(text.Shares, [&](LetterShare share) { shares[at++] = share; });
    return shares;
}();

// Holds views into kShares, not copies; the compiler accepts these addresses as constants because
// kShares has static storage.
constexpr std::array<LanguageLetters, std::size(kTexts)> kLanguages = [] {
    std::array<LanguageLetters, std::size(kTexts)> languages{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        const std::size_t count = CountShares(kTexts[i].Shares);
        // English has 26 entries and German 30, so English gets offset 0, German 26 and French 56.
        languages[i] = LanguageLetters{kTexts[i].Name, std::span<const LetterShare>(kShares.data() + at, count)};
        at += count;
    }
    return languages;
}();

}  // namespace

// The span, the spans inside it and the names stay valid until the program ends, so callers may
// keep them.
std::span<const LanguageLetters> LetterFrequencyTables() { return kLanguages; }

}  // namespace vkt
