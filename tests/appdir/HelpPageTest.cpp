// The help page says what the README says: every figure it gives is one of the README's, and it
// names the model's languages as the README does, none of them also among those the model
// does not know.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

std::string Read(const std::string& path) {
    const auto text = test::ReadWholeFile(path);
    EXPECT_TRUE(text.has_value()) << path;
    return text.value_or("");
}

// The words of a list such as "(English, German, French ...)", folded onto one line.
std::set<std::string> ListAfter(std::string text, const std::string& opening) {
    for (char& c : text) c = c == '\n' ? ' ' : c;
    const auto start = text.find(opening);
    if (start == std::string::npos) return {};
    const auto from = start + opening.size();
    const std::string list = text.substr(from, text.find_first_of(";)", from) - from);
    std::set<std::string> names;
    std::istringstream words(list);
    for (std::string word; std::getline(words, word, ',');) {
        word.erase(0, word.find_first_not_of(' '));
        word.erase(word.find_last_not_of(' ') + 1);
        if (!word.empty()) names.insert(word);
    }
    return names;
}

TEST(HelpPage, GivesTheReadmesFiguresAndLanguages) {
    const std::string page = Read(std::string(VKT_PROGRAM_DIR) + "/vkt.html");
    const std::string readme = Read(VKT_README);
    const std::regex figure(R"((\d+(?:\.\d+)?)&nbsp;%)");
    std::size_t figures = 0;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), figure); match != std::sregex_iterator(); ++match) {
        EXPECT_NE(readme.find((*match)[1].str() + " %"), std::string::npos) << (*match)[1] << " % is not the README's";
        ++figures;
    }
    EXPECT_GE(figures, 3u);
    const auto known = ListAfter(page, "languages the shipped tables serve (");
    EXPECT_EQ(known, ListAfter(readme, "languages (")) << "the model's languages differ";
    for (const auto& unknown : ListAfter(page, "the model does not know (")) {
        EXPECT_FALSE(known.contains(unknown)) << unknown << " is both known and not known";
    }
}

}  // namespace
}  // namespace vkt
