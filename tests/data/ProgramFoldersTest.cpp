/*
 * Checks where the program looks for its data and keeps its settings. PerUserFolders derives the
 * user's folders from the environment, and LocateProgramFolders decides by a marker file whether
 * they are used at all. The last tests pass a shipped and a user's folder to BuildCatalogue and
 * LocateDataFile, which must agree on whose file wins when both have the same name.
 */
#include <gtest/gtest.h>

#include "data/Catalogue.h"
#include "data/ProgramFolders.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

struct FolderCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    UserEnvironment environment;
    std::string userData;  // expected; empty: everything stays in the program folder
    // Expected; empty means the program folder, which the test fills in before comparing.
    std::string settings;
};

// GoogleTest finds this by the argument's type and shows the case's name in its output instead of
// the raw bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class PerUserFolderRules : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PerUserFolderRules, FollowTheUsersBaseFolders) {
    const FolderCase& c = GetParam();
    // The environment holds the home folder, then the base folders for settings and for data. A
    // base folder that is set wins over the home folder, works without it, and is ignored if
    // relative. A trailing slash is not doubled: "/data/" gives "/data/vkt/".
    const ProgramFolders folders = PerUserFolders("/usr/lib/vkt/", c.environment);
    EXPECT_EQ(folders.Program(), "/usr/lib/vkt/");
    EXPECT_EQ(folders.Data.User, c.userData);
    EXPECT_EQ(folders.Settings, c.settings.empty() ? "/usr/lib/vkt/" : c.settings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PerUserFolderRules,
    ::testing::Values(
        FolderCase{"HomeDefaults", {"/home/ann", "", ""}, "/home/ann/.local/share/vkt/", "/home/ann/.config/vkt/"},
        FolderCase{"XdgVariables", {"/home/ann/", "/cfg", "/data/"}, "/data/vkt/", "/cfg/vkt/"},
        FolderCase{"RelativeXdgIgnored", {"/home/ann", "cfg", "data"}, "/home/ann/.local/share/vkt/",
                   "/home/ann/.config/vkt/"},
        FolderCase{"XdgWithoutHome", {"", "/cfg", "/data"}, "/data/vkt/", "/cfg/vkt/"},
        FolderCase{"NoHomeAtAll", {"", "", ""}, "", ""},
        FolderCase{"RelativeHome", {"home", "", ""}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramFolders, MarkerInTheProgramFolderMeansInstalledForAllUsers) {
    test::TempFolder programDir;
    auto files = MakeSystemFileSystem();
    const UserEnvironment environment{"/home/ann", "", ""};

    // Without the marker the home folder is ignored and settings stay beside the program.
    const ProgramFolders own = LocateProgramFolders(*files, programDir.Path(), environment);
    EXPECT_EQ(own.Settings, programDir.Path());
    EXPECT_EQ(own.Data.User, "");

    // The marker's presence is enough, its content is empty. The environment is the same in both
    // calls, so the marker alone makes the difference.
    programDir.Write(kInstalledMarkerName, "");
    const ProgramFolders installed = LocateProgramFolders(*files, programDir.Path(), environment);
    EXPECT_EQ(installed.Program(), programDir.Path());
#ifdef _WIN32
    // The Windows program is a portable folder: everything stays in it, marker or not.
    EXPECT_EQ(installed.Settings, programDir.Path());
    EXPECT_EQ(installed.Data.User, "");
#else
    EXPECT_EQ(installed.Settings, "/home/ann/.config/vkt/");
    EXPECT_EQ(installed.Data.User, "/home/ann/.local/share/vkt/");
#endif
}

// Files are matched by name: the user's a.tab and de.lng take the place of the shipped ones, so
// each appears once, while b.tab, c.tab and fr.lng are simply added.
TEST(ProgramFolders, UsersFilesJoinTheCatalogueAndReplaceShippedOnes) {
    test::TempFolder shipped;
    test::TempFolder mine;
    shipped.Write("a.tab", "#Shipped A\r\n");
    shipped.Write("b.tab", "#Shipped B\r\n");
    shipped.Write("de.lng", "Deutsch\r\n");
    mine.Write("a.tab", "#My A\n0410 C0\n");
    mine.Write("c.tab", "#My C\n");
    mine.Write("de.lng", "Mein Deutsch\n");
    mine.Write("fr.lng", "Francais\n");
    auto files = MakeSystemFileSystem();
    const DataFolders folders{shipped.Path(), mine.Path()};

    const Catalogue catalogue = BuildCatalogue(*files, folders);
    // The 38 blanks of padding and the one before "<".
    const std::string gap(39, ' ');
    const std::vector<std::string> sets = {"My A" + gap + "<a.tab>", "My C" + gap + "<c.tab>",
                                           "Shipped B" + gap + "<b.tab>", "UNICODE", "UTF-16BE", "UTF-8"};
    EXPECT_EQ(catalogue.CharSets, sets);
    // "Mein Deutsch" comes before "Francais" because languages follow their file names, de before
    // fr, not their texts.
    const std::vector<std::string> languages = {"English (default)", "Mein Deutsch <de.lng>", "Francais <fr.lng>"};
    EXPECT_EQ(catalogue.Languages, languages);

    // The user's folder is searched first. A name found in neither folder gives the path in the
    // shipped folder, so the caller gets a path even for a missing file.
    EXPECT_EQ(LocateDataFile(*files, catalogue.Folders, "a.tab"), mine.Path("a.tab"));
    EXPECT_EQ(LocateDataFile(*files, catalogue.Folders, "b.tab"), shipped.Path("b.tab"));
    EXPECT_EQ(LocateDataFile(*files, catalogue.Folders, "none.tab"), shipped.Path("none.tab"));
}

TEST(ProgramFolders, MissingUserFolderLeavesTheShippedCatalogue) {
    test::TempFolder shipped;
    shipped.Write("a.tab", "#Shipped A\r\n");
    auto files = MakeSystemFileSystem();
    // The user's folder need not exist: it adds nothing and is no error.
    const Catalogue catalogue = BuildCatalogue(*files, DataFolders{shipped.Path(), shipped.Path("missing/")});
    EXPECT_EQ(catalogue.CharSets, (std::vector<std::string>{"Shipped A" + std::string(39, ' ') + "<a.tab>", "UNICODE", "UTF-16BE", "UTF-8"}));
}

}  // namespace
}  // namespace vkt
