// Line ends, UTF-16BE and transliteration through the real vkt-convert and the shipped
// tables, against glibc's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <string>
#include <vector>

#include "Process.h"
#include "TempFolder.h"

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

struct Converted {
    test::ProcessResult Process;
    std::string Output;
};

Converted Convert(const std::string& input, std::vector<std::string> args) {
    test::TempFolder folder;
    folder.Write("in", input);
    args.insert(args.begin(), {VKT_CONVERT_PATH, "-q"});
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

}  // namespace
}  // namespace vkt
