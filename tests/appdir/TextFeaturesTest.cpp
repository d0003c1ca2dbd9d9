// Line ends, UTF-16BE and transliteration through the real vkt-convert and the shipped
// tables, against glibc's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// The text iconv gives, or nullopt when it fails.
std::optional<std::string> Iconv(const std::string& from, const std::string& to, const std::string& input) {
    const iconv_t converter = ::iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in = input;
    std::string out(input.size() * 8 + 16, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t done = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    ::iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// UTF-8 text in a set as vkt-convert names it: UNICODE with its mark, UTF-16BE without.
std::string Encoded(const std::string& utf8, const std::string& set) {
    if (set == "UTF-8") return utf8;
    if (set == "UNICODE") return "\xFF\xFE" + Iconv("UTF-8", "UTF-16LE", utf8).value();
    return Iconv("UTF-8", set, utf8).value();
}

// iconv's //TRANSLIT in the C.UTF-8 locale, whose transliteration data (Debian's locales
// package) the shipped fallback file was generated from.
std::optional<std::string> IconvTranslit(const std::string& to, const std::string& utf8) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) return std::nullopt;
    auto converted = Iconv("UTF-8", to + "//TRANSLIT", utf8);
    std::setlocale(LC_CTYPE, before.c_str());
    return converted;
}

// The characters of a UTF-8 text that a set holds, in their order.
std::string HeldBy(const std::string& set, const std::string& utf8) {
    std::string held;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        while (at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80) ++length;
        const std::string character = utf8.substr(at, length);
        if (set == "UTF-8" || set == "UNICODE" || Iconv("UTF-8", set, character)) held += character;
        at += length;
    }
    return held;
}

struct Converted {
    test::ProcessResult Process;
    std::string Output;
};

// Runs the program (by default the one built, with the program folder's data) on the input.
// launcher goes in front of it (env with the user's folder).
Converted Convert(const std::string& input, std::vector<std::string> args, std::vector<std::string> launcher = {},
                  const std::string& program = VKT_CONVERT_PATH) {
    test::TempFolder folder;
    folder.Write("in", input);
    args.insert(args.begin(), {program, "-q"});
    args.insert(args.begin(), launcher.begin(), launcher.end());
    args.insert(args.end(), {folder.Path("in"), folder.Path("out")});
    Converted converted{test::RunProcess(args), folder.Read("out").value_or("<none>")};
    return converted;
}

std::string WithLineEnds(const std::vector<std::string>& lines, const std::vector<std::string>& ends) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + ends[i % ends.size()];
    return text;
}

// Every direction, every kind of line end in the source, every --eol and none.
TEST(LineEnds, EolWritesEveryLineEndAsAskedInEveryDirection) {
    const std::vector<std::string> lines = {"Привет, мир", "", "вторая строка", "x"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> sources = {
        {"CR LF", {"\r\n"}}, {"LF", {"\n"}}, {"CR", {"\r"}}, {"mixed", {"\r\n", "\r", "\n"}}};
    const std::vector<std::pair<std::string, std::string>> directions = {
        {"cp1251", "koi8-r"}, {"cp1251", "UNICODE"}, {"UNICODE", "cp866"}, {"cp1251", "UTF-8"},
        {"UTF-8", "koi8-r"},  {"UNICODE", "UTF-8"},  {"UTF-8", "UNICODE"}, {"UTF-8", "UTF-8"},
        {"UNICODE", "UNICODE"}, {"koi8-r", "koi8-r"}};
    const std::vector<std::pair<std::string, std::string>> eols = {{"lf", "\n"}, {"crlf", "\r\n"}, {"cr", "\r"}, {"", ""}};
    for (const auto& [sourceName, sourceEnds] : sources) {
        const std::string text = WithLineEnds(lines, sourceEnds);
        for (const auto& [from, to] : directions) {
            for (const auto& [eol, end] : eols) {
                std::vector<std::string> args = {"-f", from, "-t", to};
                if (!eol.empty()) args.push_back("--eol=" + eol);
                const auto converted = Convert(Encoded(text, from), args);
                const std::string expected = Encoded(eol.empty() ? text : WithLineEnds(lines, {end}), to);
                EXPECT_EQ(converted.Process.ExitCode, 0) << converted.Process.Err;
                EXPECT_EQ(converted.Output, expected) << sourceName << " " << from << " to " << to << " --eol=" << eol;
            }
        }
    }
}

// The first replaced character's place counts CR LF, CR and LF alike as line ends.
TEST(LineEnds, ReportCountsEveryKindOfLineEnd) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        for (const std::string from : {"UTF-8", "UNICODE", "cp1251"}) {
            const std::string text = "first line" + end + "second \xE2\x80\x94 x" + end;
            const auto converted = Convert(Encoded(text, from), {"-f", from, "-t", "cp866"});
            EXPECT_NE(converted.Process.Err.find("(first at line 2, column 8, U+2014)"), std::string::npos)
                << from << ": " << converted.Process.Err;
        }
    }
}

// UTF-16BE in every direction the other forms take, against iconv's UTF-16BE.
TEST(Utf16BigEndian, EveryDirectionAgainstIconv) {
    const std::string text = "Привет, мир! \xF0\x9F\x98\x80 x\r\n";  // with a pair of surrogates
    const std::string big = Iconv("UTF-8", "UTF-16BE", text).value();
    for (const std::string other : {"cp1251", "koi8-r", "UTF-8", "UNICODE"}) {
        const std::string otherText = other == "UNICODE" ? Encoded(text, other)
                                                         : Iconv("UTF-8", other == "UTF-8" ? other : other + "//TRANSLIT",
                                                                 text).value();
        const auto from = Convert(big, {"-f", "UTF-16BE", "-t", other});
        const auto to = Convert(otherText, {"-f", other, "-t", "utf16be"});
        if (other == "UTF-8" || other == "UNICODE") {
            EXPECT_EQ(from.Output, otherText) << "UTF-16BE to " << other;
            EXPECT_EQ(to.Output, big) << other << " to UTF-16BE";
        } else {
            // Each unit of the emoji's pair becomes the default character on the way to a code page,
            // as from UNICODE.
            EXPECT_EQ(from.Output, Iconv("UTF-8", other, "Привет, мир! ?? x\r\n").value()) << "UTF-16BE to " << other;
            EXPECT_EQ(to.Output, Iconv("UTF-8", "UTF-16BE", "Привет, мир! ? x\r\n").value()) << other << " to UTF-16BE";
        }
    }
    EXPECT_EQ(Convert("\xFE\xFF" + big, {"-f", "UTF-16BE", "-t", "UTF-8"}).Output, text);  // the mark is skipped
    EXPECT_EQ(Convert(text, {"-f", "UTF-8", "-t", "UTF-16BE", "--bom"}).Output, "\xFE\xFF" + big);
    EXPECT_EQ(Convert(text, {"-f", "UTF-8", "-t", "UNICODE", "--no-bom"}).Output, Iconv("UTF-8", "UTF-16LE", text).value());
    EXPECT_EQ(Convert("\xEF\xBB\xBF" + text, {"-f", "UTF-8", "-t", "UTF-8", "--no-bom"}).Output, text);
    EXPECT_EQ(Convert(text, {"-f", "UTF-8", "-t", "UTF-8", "--bom"}).Output, "\xEF\xBB\xBF" + text);
}

// UNICODE without a mark whose zero bytes say big-endian is read big-endian, and said so.
TEST(Utf16BigEndian, UnmarkedUnicodeIsReadBigEndianByItsZeroBytes) {
    const std::string text = "Hello, world\r\nПривет\r\n";
    const std::string big = Iconv("UTF-8", "UTF-16BE", text).value();
    const auto converted = Convert(big, {"-f", "UNICODE", "-t", "UTF-8"});
    EXPECT_EQ(converted.Output, text);
    EXPECT_NE(converted.Process.Err.find("read as big-endian"), std::string::npos) << converted.Process.Err;
    const auto same = Convert(big, {"-f", "UNICODE", "-t", "UNICODE"});
    EXPECT_EQ(same.Output, Encoded(text, "UNICODE"));
    const std::string little = Iconv("UTF-8", "UTF-16LE", text).value();
    EXPECT_EQ(Convert(little, {"-f", "UNICODE", "-t", "UTF-8"}).Output, text);
    EXPECT_EQ(Convert(little, {"-f", "UNICODE", "-t", "UNICODE"}).Output, little);  // nothing asked: a copy
}

// The marks, signs and letters with marks that a text has, beside Cyrillic and Latin letters;
// every one has a fallback text in iconv and in the shipped file.
const std::string kMarkedText =
    "\u00ABПривет\u00BB \u2014 \u00ABмир\u00BB \u2013 \u201Eцитата\u201C \u201Cquote\u201D \u2018q\u2019 "
    "\u2026 \u20AC5 \u2122 \u00A9 \u00AE \u00BD \u00BC x\u00B2 \u00B7 \u2022 Stra\u00DFe \u0152uvre "
    "\u0153il \uFB01n caf\u00E9 \u00C5ngstr\u00F6m Espa\u00F1a\u00A0x \u2116 5\r\n";

// --translit against iconv's //TRANSLIT where both have a replacement: from UTF-8, UNICODE,
// UTF-16BE and code pages, into code pages of several scripts.
TEST(Transliteration, WritesWhatIconvTranslitWrites) {
    ASSERT_TRUE(IconvTranslit("CP866", "x")) << "no C.UTF-8 locale for iconv";
    for (const std::string from : {"UTF-8", "UNICODE", "UTF-16BE", "cp1251", "cp1252"}) {
        const std::string text = HeldBy(from, kMarkedText);
        for (const std::string to : {"cp866", "koi8-r", "iso-8859-5", "cp437", "ascii", "cp1250"}) {
            const auto converted = Convert(Encoded(text, from), {"-f", from, "-t", to, "--translit"});
            EXPECT_EQ(converted.Process.ExitCode, 0) << converted.Process.Err;
            EXPECT_EQ(converted.Output, IconvTranslit(to, text).value()) << from << " to " << to;
            EXPECT_NE(converted.Process.Err.find(" transliterated"), std::string::npos) << converted.Process.Err;
        }
    }
    // Many buffers, each with characters to transliterate.
    std::string long_text;
    while (long_text.size() < 1200000) long_text += kMarkedText;
    for (const std::string from : {"UTF-8", "UNICODE", "cp1251"}) {
        const std::string text = HeldBy(from, long_text);
        const auto converted = Convert(Encoded(text, from), {"-f", from, "-t", "koi8-r", "--translit"});
        EXPECT_EQ(converted.Output, IconvTranslit("KOI8-R", text).value()) << from << ", long";
    }
}

// A character without a fallback text the destination holds becomes the default character and
// is counted; the line counts both kinds and lists the characters, the most frequent first.
TEST(Transliteration, ACharacterWithoutFallbackIsReplacedCountedAndListed) {
    const std::string text = "a \u2603 b \u00AB\u00AB c \u2603\u2603\n\u00BB \u0402";
    const std::string said =
        "3 characters transliterated, 4 replaced (first at line 1, column 3, U+2603): U+2603 \u2603 \u00D73, "
        "U+00AB \u00AB \u00D72, U+00BB \u00BB \u00D71, U+0402 \u0402 \u00D71\n";
    for (const std::string from : {"UTF-8", "UNICODE", "UTF-16BE"}) {
        const auto converted = Convert(Encoded(text, from), {"-f", from, "-t", "cp866", "--translit", "-c", "#"});
        EXPECT_EQ(converted.Process.ExitCode, 0);
        EXPECT_EQ(converted.Output, "a # b <<<< c ##\n>> #") << from;
        EXPECT_TRUE(converted.Process.Err.ends_with(said)) << converted.Process.Err;
    }
    // From a code page: the source's codes that stand for characters the destination lacks.
    const auto fromPage = Convert(Encoded("\u0402 \u00ABx\u00BB \u2014", "cp1251"),
                                  {"-f", "cp1251", "-t", "koi8-r", "--translit"});
    EXPECT_EQ(fromPage.Output, "? <<x>> --");
    EXPECT_TRUE(fromPage.Process.Err.ends_with(
        "3 characters transliterated, 1 replaced (first at line 1, column 1, U+0402): U+00AB \u00AB \u00D71, "
        "U+00BB \u00BB \u00D71, U+0402 \u0402 \u00D71, U+2014 \u2014 \u00D71\n"))
        << fromPage.Process.Err;
    // Only transliterated: the line names no first replaced character.
    const auto clean = Convert("\u00AB\u00BB", {"-f", "UTF-8", "-t", "cp866", "--translit"});
    EXPECT_TRUE(clean.Process.Err.ends_with(": 2 characters transliterated: U+00AB \u00AB \u00D71, U+00BB \u00BB \u00D71\n"))
        << clean.Process.Err;
    // At most ten characters are listed.
    const auto many = Convert("\u2460\u2461\u2462\u2463\u2464\u2465\u2466\u2467\u2468\u2469\u246A\u246B\u246B",
                              {"-f", "UTF-8", "-t", "ascii", "--translit"});
    EXPECT_EQ(many.Output, "(1)(2)(3)(4)(5)(6)(7)(8)(9)(10)(11)(12)(12)");
    EXPECT_TRUE(many.Process.Err.ends_with(
        ": 13 characters transliterated: U+246B \u246B \u00D72, U+2460 \u2460 \u00D71, U+2461 \u2461 \u00D71, "
        "U+2462 \u2462 \u00D71, U+2463 \u2463 \u00D71, U+2464 \u2464 \u00D71, U+2465 \u2465 \u00D71, "
        "U+2466 \u2466 \u00D71, U+2467 \u2467 \u00D71, U+2468 \u2468 \u00D71, and 2 more\n"))
        << many.Process.Err;
}

// --strict refuses a file only for characters that had to be replaced, not for those
// transliterated.
TEST(Transliteration, StrictRefusesOnlyReplacedCharacters) {
    EXPECT_EQ(Convert("\u00ABx\u00BB", {"-f", "UTF-8", "-t", "cp866", "--translit", "--strict"}).Output, "<<x>>");
    const auto refused = Convert("\u00ABx\u00BB \u2603", {"-f", "UTF-8", "-t", "cp866", "--translit", "--strict"});
    EXPECT_EQ(refused.Process.ExitCode, 3);
    EXPECT_EQ(refused.Output, "<none>");
}

// A line of the user's own translit.txt (in the user's data folder of an installed program)
// replaces the shipped lines for its character or adds one; of several texts the first that
// the destination holds is written.
TEST(Transliteration, TheUsersOwnLinesComeFirst) {
    test::TempFolder program, data;
    const std::filesystem::path built = test::FsPath(VKT_CONVERT_PATH);
    for (const std::string name : {"vkt-convert", "cp866.tab", "cp1251.tab", "translit.txt"}) {
        std::filesystem::copy_file(built.parent_path() / name, test::FsPath(program.Path(name)));
    }
    program.Write("installed-for-all-users", "");
    std::filesystem::create_directories(test::FsPath(data.Path("vkt")));
    data.Write("vkt/translit.txt", "2014 --\n1F600 :-)\n00AB \u00AB\n00AB <\n");
    const std::vector<std::string> launcher = {"/usr/bin/env", "XDG_DATA_HOME=" + data.Path(), "HOME=" + data.Path()};
    const std::string text = "\u00ABa\u00BB \u2014 \U0001F600";
    for (const std::string from : {"UTF-8", "UNICODE", "cp1251"}) {
        const std::string held = HeldBy(from, text);
        const auto converted =
            Convert(Encoded(held, from), {"-f", from, "-t", "cp866", "--translit"}, launcher, program.Path("vkt-convert"));
        EXPECT_EQ(converted.Output, from == "cp1251" ? "<a>> -- " : "<a>> -- :-)") << from << converted.Process.Err;
    }
}

// The UTF-8 of each character from first to last that iconv writes in the set, each followed
// by a blank.
std::string WrittenByIconv(char32_t first, char32_t last, const std::string& set) {
    std::string text;
    for (char32_t c = first; c <= last; ++c) {
        const std::string character = Iconv("UTF-32LE", "UTF-8", std::string(reinterpret_cast<const char*>(&c), 4)).value();
        if (Iconv("UTF-8", set, character)) text += character + " ";
    }
    return text;
}

// Vietnamese letters that cp1258 lacks are written as a letter it holds and a tone mark, as
// iconv writes them, and read back composed: the round trip through the page is exact, also
// with --translit, from UTF-8, UNICODE and UTF-16BE, and across many buffers.
TEST(LettersAndMarks, Cp1258WritesLetterAndToneMarkAndReadsThemComposed) {
    const std::string vietnamese = "Xin ch\u00E0o th\u1EBF gi\u1EDBi! " + WrittenByIconv(0xC0, 0x1B0, "CP1258") +
                                   WrittenByIconv(0x1EA0, 0x1EF9, "CP1258") + "\n";
    const std::string bytes = Iconv("UTF-8", "CP1258", vietnamese).value();
    ASSERT_GT(vietnamese.size(), bytes.size() + 100) << "iconv writes few letters with marks";
    for (const std::string from : {"UTF-8", "UNICODE", "UTF-16BE"}) {
        for (const bool translit : {false, true}) {
            std::vector<std::string> args = {"-f", from, "-t", "cp1258"};
            if (translit) args.push_back("--translit");
            const auto written = Convert(Encoded(vietnamese, from), args);
            EXPECT_EQ(written.Output, bytes) << from << (translit ? " --translit" : "");
            EXPECT_EQ(written.Process.Err, "") << from;
        }
    }
    for (const std::string to : {"UTF-8", "UNICODE", "UTF-16BE"}) {
        EXPECT_EQ(Convert(bytes, {"-f", "cp1258", "-t", to}).Output, Encoded(vietnamese, to)) << to;
    }
    // Marks out of canonical order are composed as Unicode's normalization composes them
    // (U+1EB7 of U+0103 U+0323), also where iconv stops early (U+1EBF U+0323).
    EXPECT_EQ(Convert("a\xF2\xCC \xE3\xF2 \xEA\xEC\xF2", {"-f", "cp1258", "-t", "UTF-8"}).Output,
              "\u1EA1\u0300 \u1EB7 \u1EC7\u0301");
    std::string long_text;
    while (long_text.size() < 1200000) long_text += vietnamese;
    const std::string long_bytes = Iconv("UTF-8", "CP1258", long_text).value();
    EXPECT_EQ(Convert(long_text, {"-f", "UTF-8", "-t", "cp1258"}).Output, long_bytes);
    std::string crlf_text;
    for (const char c : long_text) crlf_text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Convert(long_bytes, {"-f", "cp1258", "-t", "UTF-8", "--eol", "crlf"}).Output, crlf_text);
    // A character the page cannot write even so is still the default character, and counted.
    const auto lacking = Convert("th\u1EBF \u4E2D", {"-f", "UTF-8", "-t", "cp1258"});
    EXPECT_EQ(lacking.Output, "th\xEA\xEC ?");
    EXPECT_NE(lacking.Process.Err.find("1 character could not be converted"), std::string::npos) << lacking.Process.Err;
}

// Hebrew letters with points in one character (the presentation forms) are written to cp1255
// as letter and points, as iconv writes them; read back they stay letter and points, the
// composed form of Unicode's normalization, where iconv makes presentation forms of them.
TEST(LettersAndMarks, Cp1255WritesPresentationFormsAsLetterAndPoints) {
    const std::string forms = WrittenByIconv(0xFB1D, 0xFB4F, "CP1255") + "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD\n";
    ASSERT_GT(forms.size(), 60u);
    for (const std::string from : {"UTF-8", "UNICODE"}) {
        EXPECT_EQ(Convert(Encoded(forms, from), {"-f", from, "-t", "cp1255"}).Output, Iconv("UTF-8", "CP1255", forms).value())
            << from;
    }
    EXPECT_EQ(Convert("\xF9\xD1 \xE5\xC9", {"-f", "cp1255", "-t", "UTF-8"}).Output, "\u05E9\u05C1 \u05D5\u05B9");
}

// iconv -c (the program, in the C.UTF-8 locale for //TRANSLIT's data): what it writes for the input.
std::string IconvDropping(const std::string& from, const std::string& to, const std::string& input) {
    test::TempFolder folder;
    folder.Write("in", input);
    return test::RunProcess({"/usr/bin/env", "LC_ALL=C.UTF-8", "iconv", "-c", "-f", from, "-t", to, folder.Path("in")})
        .Out;
}

// -t SET//IGNORE leaves out what the destination table cannot be given, as iconv -c does: a
// character it lacks, a code the source's table leaves out, ill-formed bytes; the run
// completes (exit status 0) and counts them as dropped.
TEST(DroppingSuffix, WritesWhatIconvDashCWrites) {
    std::string many;  // many buffers, each with characters to drop
    while (many.size() < 1200000) many += "ab\u2014\u20AC\xC3(\u2116\n";
    const struct {
        std::string from, to, input;
    } rows[] = {
        {"UTF-8", "cp866", "a\u2014b\xC3(c\u2116\u20AC\n"},
        {"UTF-8", "cp866//TRANSLIT", "a\u2014b\xC3(c\u2116\u20AC\n"},
        {"UTF-8", "ascii", "caf\u00E9 na\u00EFve \u2603\n"},
        {"cp1251", "koi8-r", "\xCF\xF0\x88\x89\x98\xE8\r\n"},
        {"UTF-8", "koi8-r", many},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.from + " to " + row.to);
        const auto converted = Convert(row.input, {"-f", row.from, "-t", row.to + "//IGNORE"});
        EXPECT_EQ(converted.Process.ExitCode, 0) << converted.Process.Err;
        EXPECT_EQ(converted.Output, IconvDropping(row.from, row.to, row.input));
        EXPECT_NE(converted.Process.Err.find(" dropped (first at line 1, column "), std::string::npos)
            << converted.Process.Err;
    }
}

}  // namespace
}  // namespace vkt
