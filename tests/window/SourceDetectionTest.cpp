// Detecting the source's set and the source's preview: the window's rules against a view
// with no toolkit, with the shipped code tables and the built-in forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "tests/window/WindowLogicFixture.h"

namespace vkt {
namespace {

const std::string kKoi8Greeting = "\xF0\xD2\xC9\xD7\xC5\xD4, \xCB\xC1\xCB \xC4\xC5\xCC\xC1?";  // Привет, как дела?
const std::string kGreeting = "Привет, как дела?";
const std::string kDetectItem = "Detect from the source file\tF3";
const std::string kRepairItem = "Repair mis-read text\tF5";
const std::string kFound = "Mis-read text (written in \u2192 read as): ";

class SourceDetectionTest : public test::WindowLogicFixture {
protected:
    void SetUp() override {
        Install({"cp1251.tab", "koi8-r.tab", "cp866.tab", "de.lng"});
        data.Write("greeting.txt", kKoi8Greeting);
    }
    std::string Entry(const std::string& ending) const {
        return view.State(Control::ComboBox1).Items.at(static_cast<std::size_t>(EntryOf(ending)));
    }
    // The source field's tooltip once the look-ups are done.
    std::string ToolTip() {
        work.RunAll();
        return view.State(Control::FilenameEdit1).ToolTip;
    }
};

TEST_F(SourceDetectionTest, F3SelectsTheSetThatReadsTheFileAndThePreviewFollows) {
    Start();
    view.Select(Control::ComboBox1, EntryOf("<cp1251.tab>"));
    view.Type(Control::FilenameEdit1, "\"" + data.Path("greeting.txt") + "\"");
    EXPECT_EQ(view.Text(Control::ComboBox1), Entry("<cp1251.tab>"));  // typing detects nothing
    // KOI8-R read as Windows-1251 is text a repair gives back: the preview says so.
    EXPECT_EQ(ToolTip(), kFound + "Cyrillic (KOI8-R) \u2192 Cyrillic (Windows-1251)\n" + kGreeting);
    EXPECT_FALSE(logic->IsSettingsChanged());
    EXPECT_TRUE(view.Press(Key::F3));
    EXPECT_EQ(view.Text(Control::ComboBox1), Entry("<koi8-r.tab>"));
    EXPECT_EQ(ToolTip(), kGreeting);
    EXPECT_TRUE(logic->IsSettingsChanged());  // as the user's choice of the set
    EXPECT_TRUE(interaction.Messages.empty());
}

// The preview reads the sample in the selected set, whatever its form: a table or UNICODE.
TEST_F(SourceDetectionTest, ThePreviewReadsTheFileInTheSelectedSet) {
    data.Write("utf16.txt", std::string("\xFF\xFE\x16\x04\x43\x04\x3A\x04\x20\x00\x38\x04\x20\x00\x51\x04\x36\x04\x0A\x00\x42\x00", 22));
    data.Write("utf8.txt", "a \xE2\x80\x94 b\r\nline two");
    data.Write("markup.txt", "<b>bold</b>\tcell\x01");
    data.Write("tabs.txt", "\u0436\tb\n\tc");
    const struct {
        const char* file;
        const char* set;
        std::string preview;
    } rows[] = {
        {"utf16.txt", "UNICODE", "Жук и ёж\nB"},
        {"utf8.txt", "<cp866.tab>", kFound + "UTF-8 \u2192 Cyrillic (DOS 866)\na \u2014 b\nline two"},  // repairable
        {"markup.txt", "<cp1251.tab>", "<b>bold</b>     cell\xEF\xBF\xBD"},  // a tab: spaces to the next stop of 8
        {"tabs.txt", "UTF-8", "\u0436       b\n        c"},
    };
    Start();
    for (const auto& row : rows) {
        view.Choose(Control::ComboBox1, EntryOf(row.set));
        view.Type(Control::FilenameEdit1, data.Path(row.file));
        EXPECT_EQ(ToolTip(), row.preview) << row.file << " in " << row.set;
    }
    view.Type(Control::FilenameEdit1, data.Path("missing.txt"));
    EXPECT_EQ(ToolTip(), "");
    view.Type(Control::FilenameEdit1, "");
    EXPECT_EQ(ToolTip(), "");
}

// Typing never waits for the look-up: it runs off the window's thread, one at a time, and a
// result for a name or set changed meanwhile is dropped for a look-up of the source as it is.
TEST_F(SourceDetectionTest, AResultForASourceChangedMeanwhileIsDropped) {
    data.Write("plain.txt", "Plain words.");
    const struct {
        const char* change;
        std::function<void(test::FakeView&)> meanwhile;
        std::string preview;
    } rows[] = {
        {"the name", [&](test::FakeView& v) { v.Type(Control::FilenameEdit1, data.Path("plain.txt")); }, "Plain words."},
        {"the set", [&](test::FakeView& v) { v.Choose(Control::ComboBox1, EntryOf("<koi8-r.tab>")); }, kGreeting},
    };
    Start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.change);
        view.Choose(Control::ComboBox1, EntryOf("<cp1251.tab>"));
        view.Type(Control::FilenameEdit1, data.Path("greeting.txt"));
        work.RunAll();
        view.Type(Control::FilenameEdit1, data.Path("missing.txt"));
        view.Type(Control::FilenameEdit1, data.Path("greeting.txt"));
        EXPECT_EQ(view.State(Control::FilenameEdit1).ToolTip, "");  // not the old file's, not yet the new one's
        ASSERT_EQ(work.Waiting(), 1u);
        row.meanwhile(view);
        EXPECT_EQ(work.Waiting(), 1u);  // one look-up at a time
        work.RunNext();  // done, but for the source as it was
        EXPECT_EQ(view.State(Control::FilenameEdit1).ToolTip, "");
        ASSERT_EQ(work.Waiting(), 1u);
        work.RunNext();
        EXPECT_EQ(view.State(Control::FilenameEdit1).ToolTip, row.preview);
        EXPECT_EQ(work.Waiting(), 0u);
    }
}

TEST_F(SourceDetectionTest, ASetThatReadsTheFileAsTheBestDoesStays) {
    data.Write("plain.txt", "Plain words.\r\n");
    Start();
    view.Choose(Control::ComboBox1, EntryOf("<cp866.tab>"));
    view.Type(Control::FilenameEdit1, data.Path("plain.txt"));
    logic->MenuActionChosen(MenuAction::DetectSourceSet);
    EXPECT_EQ(view.Text(Control::ComboBox1), Entry("<cp866.tab>"));
    view.Type(Control::FilenameEdit1, data.Path("greeting.txt"));
    logic->MenuActionChosen(MenuAction::DetectSourceSet);  // the menu item does what F3 does
    EXPECT_EQ(view.Text(Control::ComboBox1), Entry("<koi8-r.tab>"));
}

TEST_F(SourceDetectionTest, WhatCannotBeDetectedIsReportedAndChangesNothing) {
    data.Write("noise.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F\x10\x11", 12));
    data.Write("empty.txt", "");
    const struct {
        const char* file;
        std::vector<std::string> messages;
    } rows[] = {
        {"missing.txt", {"The source file cannot be read."}},
        {"noise.bin", {"The source file does not read as text in any of the character sets."}},
        {"empty.txt", {}},
    };
    Start();
    for (const auto& row : rows) {
        interaction.Messages.clear();
        const std::string before = view.Text(Control::ComboBox1);
        view.Type(Control::FilenameEdit1, data.Path(row.file));
        view.Press(Key::F3);
        EXPECT_EQ(interaction.Messages, row.messages) << row.file;
        EXPECT_EQ(view.Text(Control::ComboBox1), before) << row.file;
    }
    EXPECT_FALSE(logic->IsSettingsChanged());
}

// The Options page in front hides the source list: F3 detects nothing there.
TEST_F(SourceDetectionTest, F3WorksOnTheMainPageOnly) {
    Start();
    view.Type(Control::FilenameEdit1, data.Path("greeting.txt"));
    const std::string before = view.Text(Control::ComboBox1);
    view.Click(Control::Button3);
    EXPECT_TRUE(view.Press(Key::F3));
    EXPECT_EQ(view.Text(Control::ComboBox1), before);
    view.Click(Control::Button7);
    view.Press(Key::F3);
    EXPECT_EQ(view.Text(Control::ComboBox1), Entry("<koi8-r.tab>"));
}

TEST_F(SourceDetectionTest, TheMenuItemIsOnTheSourceListAndFollowsTheLanguage) {
    Start();
    ASSERT_EQ(view.MenuItems.size(), 2u);
    EXPECT_EQ(view.MenuItems.at(MenuAction::DetectSourceSet).Where, Control::ComboBox1);
    EXPECT_EQ(view.MenuItems.at(MenuAction::DetectSourceSet).Text, kDetectItem);
    EXPECT_EQ(view.MenuItems.at(MenuAction::RepairSource).Where, Control::FilenameEdit1);
    EXPECT_EQ(view.MenuItems.at(MenuAction::RepairSource).Text, kRepairItem);
    view.Click(Control::Button3);
    view.Choose(Control::ComboBox3, 1);  // Deutsch
    EXPECT_EQ(view.MenuItems.at(MenuAction::DetectSourceSet).Text, "Zeichensatz aus der Quelldatei erkennen\tF3");
    EXPECT_EQ(view.MenuItems.at(MenuAction::RepairSource).Text, "Falsch gelesenen Text reparieren\tF5");
    view.Click(Control::Button5);
    view.Type(Control::FilenameEdit1, data.Path("missing.txt"));
    view.Press(Key::F3);
    EXPECT_EQ(interaction.Messages, std::vector<std::string>{"Die Quelldatei kann nicht gelesen werden."});
    view.Click(Control::Button3);
    view.Choose(Control::ComboBox3, 0);
    EXPECT_EQ(view.MenuItems.at(MenuAction::DetectSourceSet).Text, kDetectItem);
    EXPECT_EQ(view.MenuItems.at(MenuAction::RepairSource).Text, kRepairItem);
}

}  // namespace
}  // namespace vkt
