/*
 * Checks the file name proposed for a conversion's result. ProposedDestinationName puts the name
 * of the destination character set before the source's extension, or at the end if there is none.
 * It gets that name from the chosen list entry: the part in angle brackets up to its first dot, or
 * the whole entry when there are no brackets.
 */
#include <gtest/gtest.h>

#include "data/DestinationName.h"

namespace vkt {
namespace {

// Dots in folder names do not count, nor does a dot that begins the file name, so ".profile" gains
// its suffix at the end. Of several dots the last one starts the extension.
TEST(ProposedDestinationName, FollowsTheProposalTable) {
    const std::string cp866 = "Cyrillic (DOS)" + std::string(38, ' ') + " <cp866.tab>";
    const struct {
        std::string source, entry, proposal;
    } cases[] = {
        {"D:\\Docs\\letter.txt", cp866, "D:\\Docs\\letter.cp866.txt"},
        {"D:\\Docs\\letter.txt", "UNICODE", "D:\\Docs\\letter.UNICODE.txt"},
        {"D:\\Docs\\archive.tar.gz", cp866, "D:\\Docs\\archive.tar.cp866.gz"},
        {"D:\\Docs\\readme", cp866, "D:\\Docs\\readme.cp866"},
        {"D:\\Old.Docs\\readme", cp866, "D:\\Old.Docs\\readme.cp866"},
        {"readme.", cp866, "readme.cp866."},
        {".profile", cp866, ".profile.cp866"},
        {".hidden", "UTF-8", ".hidden.UTF-8"},
        {".hidden.txt", cp866, ".hidden.cp866.txt"},
        {"letter.txt", " <win.1251.tab>", "letter.win.txt"},
        {"/home/u/letter.txt", " <koi8-r.tab>", "/home/u/letter.koi8-r.txt"},
        {"my.docs/notes", cp866, "my.docs/notes.cp866"},
        {"./plain", cp866, "./plain.cp866"},
        {"../plain", cp866, "../plain.cp866"},
        {"plain", cp866, "plain.cp866"},
        {"/home/u/.profile", cp866, "/home/u/.profile.cp866"},
        {"my.docs/.hidden", cp866, "my.docs/.hidden.cp866"},
        {"my.docs/notes.txt", cp866, "my.docs/notes.cp866.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProposedDestinationName(c.source, c.entry), c.proposal) << c.source;
}

TEST(ProposedDestinationName, NothingWithoutASourceOrADestinationEntry) {
    EXPECT_EQ(ProposedDestinationName("", "UNICODE"), std::nullopt);
    EXPECT_EQ(ProposedDestinationName("a.txt", ""), std::nullopt);
}

}  // namespace
}  // namespace vkt
