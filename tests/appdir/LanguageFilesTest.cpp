// The shipped language files: every line (the interface texts, then detection's, the
// question of the check before converting in place, what the window says about replaced
// characters and the help page, the repair of mis-read text) in the order of the interface texts, access keys
// that do not clash on a page, and message texts that still read right where the program
// puts a file name, a period or a line break around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/LanguageFile.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

std::vector<std::filesystem::path> ShippedLanguageFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(VKT_PROGRAM_DIR)) {
        if (entry.path().extension() == ".lng") files.push_back(entry.path());
    }
    return files;
}

// The letter after the single "&" of a caption.
std::string AccessKey(const std::string& caption) {
    const auto at = caption.find('&');
    if (at == std::string::npos || caption.find('&', at + 1) != std::string::npos) return {};
    std::size_t length = 1;
    while (at + 1 + length < caption.size() && (static_cast<unsigned char>(caption[at + 1 + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return caption.substr(at + 1, length);
}

TEST(LanguageFiles, ShipsRussianUkrainianAndGerman) {
    std::set<std::string> names;
    for (const auto& path : ShippedLanguageFiles()) names.insert(path.filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"de.lng", "ru.lng", "uk.lng"}));
}

TEST(LanguageFiles, HaveEveryLineAndTheLinesFitTheirPlaces) {
    for (const auto& path : ShippedLanguageFiles()) {
        SCOPED_TRACE(path.filename().string());
        const std::string content = test::ReadWholeFile(path.string()).value();
        EXPECT_NE(content.find("\r\n"), std::string::npos) << "CR LF line ends, so that the list reads line 0 alone";
        const auto lines = SplitLanguageLines(content);
        ASSERT_EQ(lines.size(), 54u);
        for (const auto& line : lines) EXPECT_FALSE(line.empty());

        // The buttons of each page have one access key each, all different.
        for (const std::vector<std::size_t>& page : {std::vector<std::size_t>{9, 10, 11, 12}, {18, 19}}) {
            std::set<std::string> keys;
            for (const auto k : page) {
                const std::string key = AccessKey(lines[k]);
                EXPECT_FALSE(key.empty()) << "line " << k;
                keys.insert(key);
            }
            EXPECT_EQ(keys.size(), page.size());
        }
        // Texts followed by a blank and a quoted name, or by a line break and a name.
        for (const std::size_t k : {22u, 24u, 27u, 28u, 35u}) {
            EXPECT_FALSE(lines[k].ends_with(".") || lines[k].ends_with(":")) << "line " << k;
        }
        // A full sentence where the text stands alone, the question as a question.
        for (const std::size_t k : {23u, 33u, 34u, 36u, 38u}) EXPECT_TRUE(lines[k].ends_with(".")) << "line " << k;
        EXPECT_TRUE(lines[20].ends_with("?"));
        EXPECT_NE(lines[32].find("||"), std::string::npos) << "two sentences on two lines";
        EXPECT_EQ(lines[25].find(' '), std::string::npos) << "one word between two names";
        EXPECT_NE(lines[40].find("*.tab"), std::string::npos);
        // The check's question: a line break and a set's name after 44 and 45, then a question.
        for (const std::size_t k : {44u, 45u}) {
            EXPECT_FALSE(lines[k].ends_with(".") || lines[k].ends_with(":")) << "line " << k;
        }
        EXPECT_TRUE(lines[46].ends_with("?"));
        // The values put into the report of replaced characters and the help page's place.
        for (const char* placeholder : {"%1", "%2", "%3", "%4"}) {
            EXPECT_NE(lines[48].find(placeholder), std::string::npos) << placeholder;
        }
        EXPECT_NE(lines[49].find("||%1"), std::string::npos) << "the page's name on a line of its own";
        // The repair's finding names the mis-readings; its boxes are sentences.
        EXPECT_NE(lines[51].find("%1"), std::string::npos);
        for (const std::size_t k : {52u, 53u}) EXPECT_TRUE(lines[k].ends_with(".")) << "line " << k;
    }
}

}  // namespace
}  // namespace vkt
