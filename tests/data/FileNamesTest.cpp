/*
 * Checks where the open and save dialogs start for a name typed in a field. OpenDialogStart yields
 * a folder, SaveDialogStart the full name.
 */
#include <gtest/gtest.h>

#include "data/FileNames.h"

namespace vkt {
namespace {

// Quotes around the name are removed. A relative name is joined to the current folder with its
// ".." left in place; an absolute one, drive letters included, ignores that folder.
TEST(FileNames, DialogsStartWhereTheNameInTheFieldIs) {
    const std::string current = "/home/u/work";
    const struct {
        std::string field, open, save;
    } cases[] = {
        {"", "/home/u/work", "/home/u/work"},
        {"/data/in/letter.txt", "/data/in/", "/data/in/letter.txt"},
        {"\"/data/my docs/letter.txt\"", "/data/my docs/", "/data/my docs/letter.txt"},
        {"letter.txt", "/home/u/work", "/home/u/work/letter.txt"},
        {"docs/letter.txt", "/home/u/work/docs/", "/home/u/work/docs/letter.txt"},
        {"../letter.txt", "/home/u/work/../", "/home/u/work/../letter.txt"},
        {"/letter.txt", "/", "/letter.txt"},
        {"/data/in/", "/data/in/", "/data/in/"},
        {"D:\\Docs\\letter.txt", "D:\\Docs\\", "D:\\Docs\\letter.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenDialogStart(c.field, current), c.open) << c.field;
        EXPECT_EQ(SaveDialogStart(c.field, current), c.save) << c.field;
    }
    // A current folder that already ends in a slash gets no second one.
    EXPECT_EQ(SaveDialogStart("letter.txt", "/"), "/letter.txt");
}

}  // namespace
}  // namespace vkt
