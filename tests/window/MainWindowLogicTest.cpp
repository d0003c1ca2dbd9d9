// The window's logic against a view with no toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "tests/support/IniLines.h"
#include "tests/window/WindowLogicFixture.h"

namespace vkt {
namespace {

// Runs the window's logic by clicks, typed text, keys and dropped files sent through the view,
// then compares what the controls show, what interaction recorded and which files were written.
// Files go into two folders: programDir holds code tables, language files and dovo.ini, while data
// holds the texts to convert. What start-up reads must be on disk before Start, so SetUp and the
// tests write it first. After that, the order of events matters, because typing a source name or
// choosing a set can rewrite the destination field.
const std::string kEntryA = "Test A" + std::string(38, ' ') + " <a.tab>";
// A list entry pads the table's title to 44 characters (6 + 38 here), then adds a space and the
// file name in angle brackets.
const std::string kEntryB = "Test B" + std::string(38, ' ') + " <b.tab>";

class MainWindowLogicTest : public test::WindowLogicFixture {
protected:
    // Both tables hold the same two characters under different codes, so a conversion from a.tab
    // to b.tab shows in the bytes: C0 becomes E1 and C1 becomes E2. Start is left to each test, so
    // that it can add settings or a language file first.
    void SetUp() override {
        programDir.Write("a.tab", "#Test A\r\n0410 C0\r\n0411 C1\r\n");
        programDir.Write("b.tab", "#Test B\r\n0410 E1\r\n0411 E2\r\n");
    }
};

TEST_F(MainWindowLogicTest, StartUpFillsTheListsAndAppliesTheRules) {
    Start();
    // The tables come before the built-in forms, which fixes the positions used below: 0 is a.tab,
    // 1 is b.tab and 2 is UNICODE.
    EXPECT_EQ(view.State(Control::ComboBox1).Items, (std::vector<std::string>{kEntryA, kEntryB, "UNICODE", "UTF-16BE", "UTF-8"}));
    EXPECT_EQ(view.Text(Control::ComboBox2), kEntryA);
    EXPECT_EQ(view.Text(Control::ComboBox3), "English (default)");
    EXPECT_EQ(view.Caption(), "vkt 1.5.8");
    EXPECT_EQ(interaction.ApplicationTitle, "vkt 1.5.8");
    // Backup mode is on at first, so the destination controls are disabled, and Convert is
    // disabled because there is no source name yet.
    for (const Control c : {Control::FilenameEdit2, Control::Button8, Control::CheckBox3, Control::Button1}) {
        EXPECT_FALSE(view.IsEnabled(c)) << ControlName(c);
    }
    // An entry without a value stands for the built-in English texts, which come from no file.
    EXPECT_EQ(view.LanguageFiles, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_FALSE(logic->IsSettingsChanged());
    EXPECT_TRUE(interaction.Messages.empty());
}

// The view starts with empty controls; what they show at first is the logic's.
TEST_F(MainWindowLogicTest, StartUpSetsTheCaptionsMarksAndDefaultCharacter) {
    Start();
    const std::pair<Control, const char*> captions[] = {
        {Control::Label5, "Source file name:"}, {Control::Label4, " Destination file name:"},
        {Control::Button6, "..."}, {Control::Button8, "..."}, {Control::Button1, "&Convert"},
        {Control::CheckBox5, "Use default character for non-unicode character sets"}, {Control::Button7, "&Cancel"},
        {Control::Edit1, "?"},
    };
    for (const auto& [control, caption] : captions) EXPECT_EQ(view.Text(control), caption) << ControlName(control);
    for (const Control box : {Control::CheckBox1, Control::CheckBox2, Control::CheckBox3, Control::CheckBox4,
                              Control::CheckBox5, Control::CheckBox7}) {
        EXPECT_EQ(view.IsChecked(box), box == Control::CheckBox2 || box == Control::CheckBox5) << ControlName(box);
    }
    EXPECT_EQ(view.CaptionSets, 1);
    EXPECT_EQ(view.ProgressRange, 1000);
    EXPECT_EQ(view.Progress, 0);
    EXPECT_EQ(logic->CurrentDefaultChar(), '?');
}

// Start is not used here: the logic is built by hand on an empty program folder and attached to
// the view before FormCreate runs.
TEST_F(MainWindowLogicTest, StartUpWithoutTablesEndsWithOneMessage) {
    test::TempFolder empty;
    logic = std::make_unique<MainWindowLogic>(view, *files, interaction, work, empty.Path());
    view.Attach(*logic);
    logic->FormCreate();
    EXPECT_EQ(interaction.Messages, std::vector<std::string>{"No *.tab files found in " + empty.Path()});
    EXPECT_EQ(interaction.EndRequests, 1);
    // Closing after the failed start must not leave a settings file behind in either folder.
    logic->FormClose();
    EXPECT_FALSE(programDir.Exists("dovo.ini"));
    EXPECT_FALSE(empty.Exists("dovo.ini"));
}

TEST_F(MainWindowLogicTest, SettingsAreAppliedInOrderWithoutMarkingAChange) {
    programDir.Write("de.lng", "Deutsch\r\nQuelldatei:\r\n");
    // The source set is given twice and the name wins: position 0 would be a.tab, but b.tab gets
    // selected. The destination has only its position, and 2 selects UNICODE. The default
    // character is a two-byte UTF-8 letter, which is not taken, so "?" stays.
    programDir.Write("dovo.ini", "[vkt]\nSaveBak=0\nDefSrcCharset=1\nSrcCharSet=0\nSrcCharSetName=b.tab\n"
                                 "DefDestCharSet=1\nDestCharSet=2\nDefChar=\xC3\xA9\nDefDest=out.txt\nLangFile=de.lng\n");
    Start();
    EXPECT_TRUE(view.IsEnabled(Control::FilenameEdit2));
    EXPECT_EQ(view.Text(Control::ComboBox1), kEntryB);
    EXPECT_EQ(view.Text(Control::ComboBox2), "UNICODE");
    EXPECT_EQ(view.Text(Control::Edit1), "?");
    EXPECT_EQ(logic->CurrentDefaultChar(), '?');
    EXPECT_EQ(view.Text(Control::FilenameEdit2), "out.txt");
    EXPECT_EQ(view.Text(Control::Label5), "Quelldatei:");
    EXPECT_EQ(view.LanguageFiles.back(), programDir.Path("de.lng"));
    // Start-up fills the same controls a user would change, and this must not count as a change,
    // or closing would rewrite the file.
    EXPECT_FALSE(logic->IsSettingsChanged());
}

// The source field, the backup box and the destination field keep Convert and the proposal
// consistent, whichever way the destination gets its text.
TEST_F(MainWindowLogicTest, ConvertFollowsBothNamesAndTheBackupBox) {
    Start();
    view.Type(Control::FilenameEdit1, "letter.txt");
    EXPECT_TRUE(view.IsEnabled(Control::Button1));
    // While the backup box is ticked the source name alone enables Convert, and no destination is
    // proposed.
    EXPECT_EQ(view.Text(Control::FilenameEdit2), "");
    view.Click(Control::CheckBox2);
    // The proposal puts the destination table's name before the extension: letter.txt with a.tab
    // gives letter.a.txt.
    EXPECT_EQ(view.Text(Control::FilenameEdit2), "letter.a.txt");
    view.Type(Control::FilenameEdit2, "");
    EXPECT_FALSE(view.IsEnabled(Control::Button1));
    // Choosing another set makes a new proposal even after the field was emptied by hand, and that
    // enables Convert again.
    view.Choose(Control::ComboBox2, 1);
    EXPECT_EQ(view.Text(Control::FilenameEdit2), "letter.b.txt");
    EXPECT_TRUE(view.IsEnabled(Control::Button1));
    view.Type(Control::FilenameEdit1, "");
    EXPECT_EQ(view.Text(Control::FilenameEdit2), "");
    EXPECT_FALSE(view.IsEnabled(Control::Button1));
    // A drop on the panel counts as a source name. This one has no extension, so the table's name
    // is simply appended.
    logic->FileDropped(Control::Panel1, "/tmp/dropped");
    EXPECT_EQ(view.Text(Control::FilenameEdit2), "/tmp/dropped.b");
    EXPECT_TRUE(view.IsEnabled(Control::Button1));
    EXPECT_TRUE(logic->IsSettingsChanged());
}

TEST_F(MainWindowLogicTest, KeysDecideByPageAndFocus) {
    Start();
    // The file does not exist, so Convert can only end in a message. The message count therefore
    // tells below whether a key reached Convert.
    view.Type(Control::FilenameEdit1, data.Path("missing.txt"));
    // Enter in a field presses Convert: the two sets are the same.
    EXPECT_TRUE(view.Press(Key::Enter));
    EXPECT_EQ(interaction.Messages.size(), 1u);
    EXPECT_FALSE(view.Press(Key::Enter, true));
    EXPECT_EQ(interaction.Messages.size(), 1u);
    // Enter on a focused button presses that button.
    view.Focus = Control::Button3;
    EXPECT_TRUE(view.Press(Key::Enter));
    EXPECT_TRUE(logic->IsOptionsShown());
    EXPECT_EQ(view.Front, Page::Options);
    EXPECT_EQ(view.Caption(), "vkt 1.5.8 - Options");
    EXPECT_TRUE(view.Press(Key::F1));  // used up: the focused control never sees it
    EXPECT_EQ(interaction.OpenedDocuments, std::vector<std::string>{programDir.Path("vkt.html")});
    // Enter on the Options page is Ok, never Convert.
    view.Type(Control::Edit1, "*");
    EXPECT_TRUE(view.Press(Key::Enter));
    EXPECT_FALSE(logic->IsOptionsShown());
    // Ok takes over the typed character, and the unchanged message count shows that the same key
    // press did not convert as well.
    EXPECT_EQ(logic->CurrentDefaultChar(), '*');
    EXPECT_EQ(interaction.Messages.size(), 1u);
    EXPECT_EQ(view.Focus, Control::Button1);
    // Esc: Cancel on the Options page, then the end without saving.
    view.Click(Control::Button3);
    // Esc does its work but reports false, unlike F1, which reports true. The first press only
    // leaves the Options page; the second asks for the end.
    EXPECT_FALSE(view.Press(Key::Escape));
    EXPECT_EQ(view.Front, Page::Main);
    EXPECT_EQ(interaction.EndRequests, 0);
    EXPECT_FALSE(view.Press(Key::Escape));
    EXPECT_EQ(interaction.EndRequests, 1);
    logic->FormClose();
    // The default character was changed above, yet an end by Esc leaves no settings file.
    EXPECT_FALSE(programDir.Exists("dovo.ini"));
}

TEST_F(MainWindowLogicTest, CancelPutsTheRememberedValuesBack) {
    programDir.Write("de.lng", "Deutsch\r\nQuelldatei:\r\n");
    Start();
    view.Click(Control::Button3);
    view.Choose(Control::ComboBox3, 1);
    // A language takes effect as soon as it is chosen, before Ok, so Cancel has to load the
    // earlier one again as well as reset the list.
    EXPECT_EQ(view.Text(Control::Label5), "Quelldatei:");
    view.Type(Control::Edit1, "");
    view.Click(Control::CheckBox7);
    view.Click(Control::Button7);
    EXPECT_EQ(view.Selection(Control::ComboBox3), 0);
    EXPECT_EQ(view.Text(Control::Label5), "Source file name:");
    EXPECT_EQ(view.Text(Control::Edit1), "?");
    EXPECT_FALSE(view.IsChecked(Control::CheckBox7));
    EXPECT_EQ(view.LanguageFiles.back(), std::nullopt);
    EXPECT_EQ(view.Caption(), "vkt 1.5.8");
    // Cancel restores the values but does not clear the mark of a change.
    EXPECT_TRUE(logic->IsSettingsChanged());
}

TEST_F(MainWindowLogicTest, ExitWritesTheSettingsOnceAfterAChange) {
    Start();
    view.Click(Control::CheckBox1);
    view.Choose(Control::ComboBox1, 2);
    view.Click(Control::Button2);
    EXPECT_EQ(interaction.EndRequests, 1);
    // The chosen source set is stored both as a position (SrcCharSet=2) and as a name
    // (SrcCharSetName=UNICODE). CheckBox1 is the box behind DefSrcCharset, the only box value that
    // differs from the start-up marks.
    EXPECT_EQ(programDir.Read("dovo.ini"),
              test::IniLines("[vkt]\nversion=1.5.8\nSaveBak=1\nDefFileName=0\nDefSrcCharset=1\nDefDestCharSet=0\n"
                             "NonUnicode=1\nPrompt=0\nSrcCharSet=2\nDestCharSet=0\nDefChar=?\nDefDest=\n"
                             "LangFile=English (default\nSrcCharSetName=UNICODE\nDestCharSetName=a.tab\n"));
    // Other text is put in the file so that a second save would show by overwriting it.
    programDir.Write("dovo.ini", "changed");
    logic->FormClose();  // the end that follows does not save a second time
    EXPECT_EQ(programDir.Read("dovo.ini"), "changed");
}

TEST_F(MainWindowLogicTest, AConversionDrivesTheViewAndPutsItBack) {
    data.Write("letter.txt", "\xC0\xC1 ok");
    Start();
    view.Click(Control::CheckBox2);
    view.Choose(Control::ComboBox2, 1);
    // The destination set is chosen before the name is typed, so the proposal is already
    // letter.b.txt. The quotes around the path are removed from the field by the conversion.
    view.Type(Control::FilenameEdit1, "\"" + data.Path("letter.txt") + "\"");
    view.Click(Control::Button1);
    EXPECT_EQ(view.Text(Control::FilenameEdit1), data.Path("letter.txt"));
    // C0 C1 are 0410 and 0411 in a.tab, which b.tab writes as E1 E2; the ASCII part stays as it
    // is.
    EXPECT_EQ(data.Read("letter.b.txt"), "\xE1\xE2 ok");
    EXPECT_EQ(view.Caption(), "vkt 1.5.8");
    EXPECT_TRUE(view.IsEnabled(Control::Button1));
    EXPECT_FALSE(view.Busy);
    EXPECT_EQ(view.Progress, 0);
}

// The check before converting in place, with the shipped tables: a UTF-8 letter named as the
// DOS page. Each in-place mode asks first; Cancel changes nothing, OK converts anyway. The
// separate-file mode asks nothing.
TEST_F(MainWindowLogicTest, ConvertingInPlaceAsksWhenTheSourceReadsAsAnotherSet) {
    for (const char* table : {"cp866.tab", "cp1251.tab"}) {
        programDir.Write(table, test::ReadWholeFile(std::string(VKT_APPDIR) + "/" + table).value());
    }
    const std::string letter = "Съешь же ещё этих мягких французских булок, да выпей чаю.\n";
    // One row of the check: the mode, the scripted answers, and whether a question and a
    // conversion are expected. A destination equal to the source is the second way to convert in
    // place, without a backup.
    struct Case {
        const char* Name;
        bool Backup;
        const char* Destination;  // with the backup box unticked
        std::vector<QuestionAnswer> Answers;
        bool Asked;
        bool Converted;
    };
    const Case cases[] = {
        {"backup, Cancel", true, "", {QuestionAnswer::Cancel}, true, false},
        {"backup, OK", true, "", {QuestionAnswer::Ok}, true, true},
        {"two names of one file, Cancel", false, "letter.txt", {QuestionAnswer::Cancel}, true, false},
        {"two names of one file, OK", false, "letter.txt", {QuestionAnswer::Ok}, true, true},
        {"separate file", false, "out.txt", {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Files of the row before must go: the backup left by "backup, OK" would otherwise fail
        // the next row, which expects none.
        for (const char* name : {"letter.txt", "letter.txt.bak", "out.txt"}) std::filesystem::remove(data.Path(name));
        data.Write("letter.txt", letter);
        // Clearing the record makes Questions[0] the question of this row.
        interaction = {};
        interaction.Answers.assign(c.Answers.begin(), c.Answers.end());
        Start();
        const auto& sets = view.State(Control::ComboBox1).Items;
        // The shipped tables shift the positions, so entries are found by how they end. An entry
        // that is not found gives the size of the list, a position past its end.
        const auto index = [&](const std::string& end) {
            return static_cast<long>(std::find_if(sets.begin(), sets.end(), [&](const std::string& entry) {
                                         return entry.ends_with(end);
                                     }) - sets.begin());
        };
        view.Choose(Control::ComboBox1, index("<cp866.tab>"));
        view.Choose(Control::ComboBox2, index("UTF-8"));
        // A click toggles the box, so it is sent only when the box differs from what the row
        // needs.
        if (view.IsChecked(Control::CheckBox2) != c.Backup) view.Click(Control::CheckBox2);
        view.Type(Control::FilenameEdit1, data.Path("letter.txt"));
        // The destination is typed after the source, because typing the source writes a proposal
        // into this field.
        if (!c.Backup) view.Type(Control::FilenameEdit2, data.Path(c.Destination));
        view.Click(Control::Button1);

        // This must be an ASSERT: the lines below read Questions[0], which does not exist when
        // nothing was asked.
        ASSERT_EQ(interaction.Questions.size(), c.Asked ? 1u : 0u);
        if (c.Asked) {
            EXPECT_EQ(interaction.Questions[0].Text, "The source file reads as text in\n\r\"UTF-8\"\n\rand not in the chosen "
                                                     "character set\n\r\"Cyrillic (DOS 866)\".\n\rConvert it anyway?");
            EXPECT_EQ(interaction.Questions[0].Caption, "Check of the source file");
            // A change that may be unwanted: Enter must not convert.
            EXPECT_EQ(interaction.Questions[0].Buttons, QuestionButtons::OkCancelCautious);
        }
        const std::string output = c.Backup || std::string(c.Destination) == "letter.txt" ? "letter.txt" : c.Destination;
        // Read in the DOS page, the two bytes of a Cyrillic letter become two characters, so a
        // conversion changes the text even though the destination set is UTF-8 too.
        EXPECT_EQ(data.Read(output) != letter, c.Converted);
        // This matters for Cancel and for the separate file, where the source must still hold the
        // original letter.
        EXPECT_EQ(data.Read("letter.txt"), c.Converted && output == "letter.txt" ? data.Read("letter.txt") : letter);
        // The backup is made only once the conversion goes ahead, so Cancel leaves none.
        EXPECT_EQ(data.Exists("letter.txt.bak"), c.Backup && c.Converted);
    }
}

// What was replaced is said once: as the completion box's second line when the box is shown,
// else in a box of its own; a conversion without replacements shows what it always showed.
TEST_F(MainWindowLogicTest, TheWindowSaysWhatWasReplaced) {
    const struct {
        const char* text;
        bool prompt;
        std::vector<std::string> messages;
        std::vector<std::string> questions;
    } rows[] = {
        {"\xC0\xC1 ok\xFF", false, {"Characters that could not be converted: 1 (first at line 1, column 6, code FF)"}, {}},
        {"\xC0\n\xFF\xC1\xFF", true, {}, {"Converting complete.\n\rCharacters that could not be converted: 2 (first at line 2, column 1, code FF)"}},
        {"\xC0\xC1 ok", true, {}, {"Converting complete."}},
        {"\xC0\xC1 ok", false, {}, {}},
    };
    Start();
    view.Click(Control::CheckBox2);
    view.Choose(Control::ComboBox2, 1);
    for (const auto& row : rows) {
        // Without the removal, the check at the end of the loop could be met by the file of an
        // earlier row.
        std::filesystem::remove(test::FsPath(data.Path("letter.b.txt")));
        data.Write("letter.txt", row.text);
        if (view.IsChecked(Control::CheckBox7) != row.prompt) view.Click(Control::CheckBox7);
        interaction = {};
        view.Type(Control::FilenameEdit1, data.Path("letter.txt"));
        view.Click(Control::Button1);
        EXPECT_EQ(interaction.Messages, row.messages) << row.text;
        std::vector<std::string> questions;
        for (const auto& question : interaction.Questions) questions.push_back(question.Text);
        EXPECT_EQ(questions, row.questions) << row.text;
        EXPECT_TRUE(data.Exists("letter.b.txt"));
    }
}

TEST_F(MainWindowLogicTest, TheReportFollowsTheLanguageFile) {
    programDir.Write("de.lng", "Deutsch\r\n" + std::string(47, '\n') + "Ersetzt: %1, Zeile %2, Spalte %3, %4\r\nHilfe in %1\r\n");
    // SaveBak=0 gives a separate destination without a click on the box, and Prompt=0 puts the
    // report in a message box of its own.
    programDir.Write("dovo.ini", "[vkt]\nSaveBak=0\nPrompt=0\nLangFile=de.lng\n");
    data.Write("letter.txt", "\xC0\xFF");
    Start();
    view.Choose(Control::ComboBox2, 1);
    view.Type(Control::FilenameEdit1, data.Path("letter.txt"));
    view.Click(Control::Button1);
    EXPECT_EQ(interaction.Messages, std::vector<std::string>{"Ersetzt: 1, Zeile 1, Spalte 2, code FF"});
    // From here opening a document fails, so F1 shows the help text with the page's path in place
    // of %1.
    interaction.DocumentsOpen = false;
    view.Press(Key::F1);
    EXPECT_EQ(interaction.Messages.back(), "Hilfe in " + programDir.Path("vkt.html"));
}

// Where no program can show the help page, a box says where it is; where one can, nothing is said.
TEST_F(MainWindowLogicTest, HelpThatCannotBeOpenedSaysWhereThePageIs) {
    Start();
    view.Click(Control::Button4);
    EXPECT_TRUE(interaction.Messages.empty());
    interaction.DocumentsOpen = false;
    view.Click(Control::Button4);
    // The second failure is provoked from the Options page, to show that F1 there reports the same
    // as the help button.
    view.Click(Control::Button3);
    view.Press(Key::F1);
    const std::string box = "The help page could not be opened. It is here:\n\r" + programDir.Path("vkt.html");
    EXPECT_EQ(interaction.Messages, (std::vector<std::string>{box, box}));
    // Failed attempts are recorded too: one that worked and two that did not.
    EXPECT_EQ(interaction.OpenedDocuments.size(), 3u);
    EXPECT_TRUE(logic->IsOptionsShown());
}

}  // namespace
}  // namespace vkt
