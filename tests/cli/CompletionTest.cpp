// The bash completion script, sourced into bash with the words of a command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// The words offered for the last of the words, sorted, one a line.
std::string Offered(const std::vector<std::string>& words) {
    // Each word is wrapped in single quotes, so an empty word stays a word of its own and the
    // shell expands nothing in it; a word must therefore hold no single quote. The program takes
    // index 0 of COMP_WORDS, which makes words.size() the index of the last word: for {"-f", "k"}
    // COMP_CWORD is 2.
    std::string script = std::string("source '") + VKT_COMPLETION_SCRIPT + "'; COMP_WORDS=('" + VKT_CONVERT_PATH + "'";
    for (const auto& word : words) script += " '" + word + "'";
    // With no offers printf would still print one empty line, so it is skipped and the result is
    // "".
    script += "); COMP_CWORD=" + std::to_string(words.size()) +
              "; _vkt_convert; [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
    const auto result = test::RunProcess({"/bin/bash", "-c", script});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    return result.Out;
}

TEST(Completion, OffersOptionsSetNamesAndAliasesFolders) {
    test::TempFolder tables;
    tables.Write("koi8-r.tab", "#KOI\r\n; aliases: koi8r KOI8\r\n0410 E1\r\n");
    tables.Write("cp866.tab", "0410 80\r\n");
    std::filesystem::create_directory(tables.Path("sub"));
    const std::string t = tables.Path();
    // The last word is the one being completed; those before it decide what is offered. A set name
    // matches in either letter case ("Koi8-" gives koi8-r), and auto is offered only after -f or
    // --from.
    const struct {
        std::vector<std::string> words;
        std::string offered;
    } cases[] = {
        {{"--tables", t, "-f", "k"}, "KOI8\nkoi8-r\nkoi8r\n"},
        {{"--tables", t, "-q", "--to", ""}, "KOI8\nUNICODE\nUTF-16\nUTF-16BE\nUTF-16LE\nUTF-8\nUTF16\nUTF16BE\nUTF8\ncp866\nkoi8-r\nkoi8r\n"},
        {{"-t", "cp125"}, "cp1250\ncp1251\ncp1252\ncp1253\ncp1254\ncp1255\ncp1256\ncp1257\ncp1258\n"},  // the program folder's tables
        {{"--tables", t, "-t", "ut"}, "UTF-16\nUTF-16BE\nUTF-16LE\nUTF-8\nUTF16\nUTF16BE\nUTF8\n"},
        {{"--tables", t, "--to", "Koi8-"}, "koi8-r\n"},
        {{"--tables", t, "-f", "AU"}, "auto\n"},
        {{"--tables", t, "--from", ""}, "KOI8\nUNICODE\nUTF-16\nUTF-16BE\nUTF-16LE\nUTF-8\nUTF16\nUTF16BE\nUTF8\nauto\ncp866\nkoi8-r\nkoi8r\n"},
        {{"--tables", t, "-t", "a"}, ""},
        {{"--vers"}, "--version\n"},
        {{"-f", "a", "--in"}, "--in-place\n"},
        {{"--tables", t + "s"}, t + "sub\n"},
        {{"-c", ""}, ""},
        {{"--backup", "="}, "existing\nnumbered\nsimple\n"},  // bash splits --backup=nu at "="
        {{"--backup", "=", "nu"}, "numbered\n"},
        {{"--for"}, "--force\n"},
        {{"-t", "cp866//"}, "cp866//IGNORE\ncp866//TRANSLIT\n"},
        {{"--to", "cp866//TRANSLIT//i"}, "cp866//TRANSLIT//IGNORE\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Offered(c.words), c.offered) << c.words.back();
}

// The completion keeps in step with --help: every option the help lists ("  -o,--output FILE")
// is offered.
TEST(Completion, OffersEveryOptionOfTheHelp) {
    const auto help = test::RunProcess({VKT_CONVERT_PATH, "--help"});
    // The newline in front lets the first option, too, be found as a whole line, so --in is not
    // taken for found inside --in-place.
    const std::string offered = "\n" + Offered({"-"});
    std::istringstream lines(help.Out);
    std::size_t checked = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  -")) continue;
        // Takes the text from the first dash to the next blank: "  -o,--output FILE" gives
        // "-o,--output", which is then split at the comma.
        std::istringstream names(line.substr(2, line.find(' ', 2) - 2));
        for (std::string name; std::getline(names, name, ',');) {
            EXPECT_NE(offered.find("\n" + name + "\n"), std::string::npos) << name;
            ++checked;
        }
    }
    // Were the help laid out otherwise, the loop might match no line and pass without checking
    // anything.
    EXPECT_GT(checked, 20u) << help.Out;
}

}  // namespace
}  // namespace vkt
