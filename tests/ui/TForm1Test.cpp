// The window, driven through its real widgets under the offscreen platform.
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QMimeData>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTest>

#include <filesystem>
#include <memory>

#include "io/FileSystem.h"
#include "ui/QtUserInteraction.h"
#include "tests/support/ScriptedInteraction.h"
#include "ui/TForm1.h"
#include "tests/support/TempFolder.h"

// Qt's own rule for the title that the window system shows, exported by Qt Gui; the offscreen
// platform keeps no title of its own, so the tests ask the rule directly.
class QPlatformWindow {
public:
    // Declares just the one static function that the tests link to. The class must stay outside
    // any namespace and the signature must match Qt's, or the linker does not find it.
    static QString formatWindowTitle(const QString& title, const QString& separator);
};

using vkt::QuestionAnswer;
using vkt::QuestionButtons;
using vkt::TForm1;

namespace {

// A table file has a description after the # and then pairs of Unicode value and byte code, both
// hexadecimal. Tables A and B hold the same two letters under different codes, so a conversion
// between them shows in the bytes.
const std::string kTableA = "#Test A\r\n0410 C0\r\n0411 C1\r\n";
const std::string kTableB = "#Test B\r\n0410 E1\r\n0411 E2\r\n";
// C0 C1 in table A are E1 E2 in table B. The ASCII tail is in neither table and must still come
// through unchanged.
const std::string kOriginal = "\xC0\xC1 ok";
const std::string kConverted = "\xE1\xE2 ok";
// The description takes 6 characters and 38 spaces bring it to 44; one more space and the file
// name in brackets follow. Tests that compare whole entries rely on this padding.
const QString kEntryA = QStringLiteral("Test A") + QString(38, QLatin1Char(' ')) + QStringLiteral(" <a.tab>");
const QString kEntryB = QStringLiteral("Test B") + QString(38, QLatin1Char(' ')) + QStringLiteral(" <b.tab>");

// One window over a program folder that the test fills.
class Window {
public:
    // The program folder must be filled before, as tables, languages and settings are expected in
    // effect from the start. The form is built from files and interaction, which is why they come
    // before it among the members.
    explicit Window(const vkt::test::TempFolder& programDir)
        : files(vkt::MakeSystemFileSystem()), form(std::make_unique<TForm1>(*files, interaction, programDir.Path())) {
        form->show();
        // Keyboard focus works only in an active window, so the constructor waits for that. Later
        // checks of the focus widget and of key presses depend on it.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    template <typename Widget>
    Widget* Get(const char* name) const {
        auto* widget = form->findChild<Widget*>(QString::fromLatin1(name));
        // Ends the whole test program with the control's name, so callers can use the result
        // without checking for null.
        if (!widget) qFatal("no control %s", name);
        return widget;
    }
    QLineEdit* Edit(const char* name) const { return Get<QLineEdit>(name); }
    QCheckBox* Box(const char* name) const { return Get<QCheckBox>(name); }
    QComboBox* List(const char* name) const { return Get<QComboBox>(name); }
    QPushButton* Button(const char* name) const { return Get<QPushButton>(name); }

    // Gives the field the focus and sends single key presses, so input limits and change handlers
    // act as they do for a user. The text goes in at the cursor; tests that want to replace the
    // old content select or clear it first.
    void Type(const char* field, const QString& text) const {
        Edit(field)->setFocus();
        QTest::keyClicks(Edit(field), text);
    }
    // Clicks the middle of the control. For a check box the caption must reach that far, since the
    // empty area beyond it does not toggle the box.
    void Click(const char* name) const { QTest::mouseClick(Get<QWidget>(name), Qt::LeftButton); }
    // Sends the key to the focused control, as the window system would, and to the window when
    // nothing has the focus. A test therefore has to set the focus it means before it calls this.
    void Key(Qt::Key key) const {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, key);
    }
    // The user picks the next entry of a list with the keyboard.
    void PickNext(const char* list) const {
        // One Down key moves the selection by one entry and counts as the user's choice, unlike
        // setCurrentIndex called from code.
        List(list)->setFocus();
        QTest::keyClick(List(list), Qt::Key_Down);
    }

    // Keep this order: form is built last and destroyed first, while files and interaction, which
    // it refers to, are still alive.
    std::unique_ptr<vkt::FileSystem> files;
    vkt::test::ScriptedInteraction interaction;
    std::unique_ptr<TForm1> form;
};

// The separator is what Qt's rule puts between a title and an application name. A caption that
// picked up such a tail would fail the comparisons made with this.
QString PlatformTitle(const QWidget* window) {
    return QPlatformWindow::formatWindowTitle(window->windowTitle(), QStringLiteral(" \u2014 "));
}

// Sends a drag of the given data onto a control, as a file manager would, and drops it.
bool DropOn(QWidget* target, const QMimeData& mime) {
    const QPoint centre = target->rect().center();
    // The enter event has to come first, as in a real drag: that is where a control says whether
    // it takes the data.
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Both steps must be accepted. Tests for refused data expect false here and then check that
    // the fields are unchanged.
    return enter.isAccepted() && drop.isAccepted();
}

// The ways in which the destination field gets its text.
enum class FillWay { Typed, Browsed, SetChanged, DoubleClick, BackupBox, KeepNameBox };

// QTest calls the private slots one after another, with init before each, and a slot ending in
// _data supplies the rows for the test of the same name. A test fills programDir, then builds a
// Window over it and drives that through real key and mouse events. What the window asks, reports
// or opens is read from its ScriptedInteraction; what it writes is read back from the two folders.
class TForm1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<vkt::test::TempFolder> programDir;
    std::unique_ptr<vkt::test::TempFolder> data;

    // The window lists a.tab first and starts with it as both source and destination, so a test
    // has to pick another set before Convert has anything to do.
    void WriteTables() {
        programDir->Write("a.tab", kTableA);
        programDir->Write("b.tab", kTableB);
    }

    // A language file whose 40 texts are "T1" to "T40", so that each shows where it is used.
    void WriteNumberedLanguage() {
        // The first line is the language's name, so text number k stands on line k + 1. With every
        // text distinct, a shifted or skipped line shows up as a wrong number.
        std::string lines = "Deutsch";
        for (int k = 1; k <= 40; ++k) lines += "\r\nT" + std::to_string(k);
        programDir->Write("de.lng", lines + "\r\n");
    }

private Q_SLOTS:
    // Replacing the pointers destroys the folders of the test before, which removes their files,
    // so no settings or tables leak from one test to the next.
    void init() {
        programDir = std::make_unique<vkt::test::TempFolder>();
        data = std::make_unique<vkt::test::TempFolder>();
    }

    void startupWithoutTablesShowsOneMessageAndEnds() {
        Window window(*programDir);
        QCOMPARE(window.interaction.Messages,
                 std::vector<std::string>{"No *.tab files found in " + programDir->Path()});
        // The request to end is only counted, so the window lives on and its lists can still be
        // examined.
        QCOMPARE(window.interaction.EndRequests, 1);
        QCOMPARE(window.List("ComboBox1")->count(), 0);
        QCOMPARE(window.List("ComboBox3")->itemText(0), QStringLiteral("English (default)"));
        window.form->close();
        // Closing saves nothing here, because nothing was changed by the user.
        QVERIFY(!programDir->Exists("dovo.ini"));
    }

    void startupWithTablesAndNoSettings() {
        WriteTables();
        Window window(*programDir);
        QVERIFY(window.interaction.Messages.empty());
        QCOMPARE(window.form->windowTitle(), QStringLiteral("vkt 1.5.8"));
        // Two tables from the folder and three built-in sets. The tables come first, so the
        // built-in ones stand at positions 2 to 4.
        QCOMPARE(window.List("ComboBox1")->count(), 5);
        QCOMPARE(window.List("ComboBox1")->currentText(), kEntryA);
        QCOMPARE(window.List("ComboBox2")->itemText(2), QStringLiteral("UNICODE"));
        QCOMPARE(window.List("ComboBox2")->itemText(3), QStringLiteral("UTF-16BE"));
        QCOMPARE(window.List("ComboBox2")->itemText(4), QStringLiteral("UTF-8"));
        // The backup box is ticked at first, and therefore the destination's name field, its
        // browse button and the keep-name box are disabled. Convert is disabled for another
        // reason: there is no source name yet.
        QVERIFY(window.Box("CheckBox2")->isChecked());
        QVERIFY(window.Box("CheckBox5")->isChecked());
        QVERIFY(!window.Box("CheckBox7")->isChecked());
        QVERIFY(!window.Edit("FilenameEdit2")->isEnabled());
        QVERIFY(!window.Button("Button8")->isEnabled());
        QVERIFY(!window.Box("CheckBox3")->isEnabled());
        QVERIFY(!window.Button("Button1")->isEnabled());
        QCOMPARE(window.Get<QLabel>("Label4")->text(), QStringLiteral(" Destination file name:"));
        QCOMPARE(window.Edit("Edit1")->text(), QStringLiteral("?"));
        // Filling the controls at start must not count as a change, otherwise each plain start
        // would write a settings file on exit.
        QVERIFY(!window.form->IsSettingsChanged());
        QCOMPARE(QApplication::focusWidget(), window.List("ComboBox1"));
    }

    void startupWithSettingsAppliesThemWithoutMarkingAChange() {
        WriteTables();
        programDir->Write("de.lng", "Deutsch\r\nQuelldatei:\r\n");
        // Almost every value differs from the default, so a setting that is not applied shows.
        // DestCharSet is written as 0x2 to prove that hexadecimal is read: position 2 is UNICODE.
        programDir->Write("dovo.ini",
                          "[vkt]\nSaveBak=0\nDefFileName=0\nDefSrcCharset=1\nDefDestCharSet=1\nNonUnicode=0\n"
                          "Prompt=0\nSrcCharSet=1\nDestCharSet=0x2\nDefChar=abc\nDefDest=/tmp/out.txt\nLangFile=de.lng\n");
        Window window(*programDir);
        QVERIFY(!window.Box("CheckBox2")->isChecked());
        QVERIFY(window.Edit("FilenameEdit2")->isEnabled());
        QCOMPARE(window.List("ComboBox1")->currentIndex(), 1);
        QCOMPARE(window.List("ComboBox2")->currentText(), QStringLiteral("UNICODE"));
        QVERIFY(!window.Box("CheckBox5")->isChecked());
        QCOMPARE(window.Edit("Edit1")->text(), QStringLiteral("abc"));
        // The field keeps all of "abc", but only its first letter takes effect.
        QCOMPARE(window.form->CurrentDefaultChar(), std::uint8_t{'a'});
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("/tmp/out.txt"));
        QCOMPARE(window.List("ComboBox3")->currentIndex(), 1);
        QCOMPARE(window.Get<QLabel>("Label5")->text(), QStringLiteral("Quelldatei:"));
        // Applying stored settings sets off the same controls as a user would, yet must leave the
        // change mark clear.
        QVERIFY(!window.form->IsSettingsChanged());
    }

    void storedPositionBeyondTheListLeavesNoSelection() {
        WriteTables();
        // The list has five entries, so position 7 selects nothing. The destination's position 2
        // would be valid, but DefDestCharSet=0 turns it off and the first entry is taken.
        programDir->Write("dovo.ini", "[vkt]\nDefSrcCharset=1\nSrcCharSet=7\nDefDestCharSet=0\nDestCharSet=2\n");
        Window window(*programDir);
        QCOMPARE(window.List("ComboBox1")->currentIndex(), -1);
        QCOMPARE(window.List("ComboBox2")->currentIndex(), 0);  // its box is not ticked
        window.Box("CheckBox2")->setChecked(false);
        window.Type("FilenameEdit1", QStringLiteral("x.txt"));
        // The name is proposed from the destination set, a.tab, so a source list without a
        // selection does not disturb it.
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("x.a.txt"));
    }

    void sourceFieldRules() {
        WriteTables();
        Window window(*programDir);
        // With the backup box ticked: the destination stays, Convert follows the source.
        window.Type("FilenameEdit1", QStringLiteral("letter.txt"));
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QString());
        QVERIFY(window.Button("Button1")->isEnabled());
        // Unticking it enables the destination controls and proposes a name at once.
        window.Click("CheckBox2");
        QVERIFY(window.Edit("FilenameEdit2")->isEnabled());
        QVERIFY(window.Box("CheckBox3")->isEnabled());
        // The destination table's name goes in front of the extension: letter.txt with a.tab gives
        // letter.a.txt.
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("letter.a.txt"));
        QVERIFY(window.form->IsSettingsChanged());
        // A user's change of the destination set proposes again.
        window.PickNext("ComboBox2");
        // The change of set replaces the earlier proposal instead of adding to it, so ".a" does
        // not stay in the name.
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("letter.b.txt"));
        // A double-click overwrites a name typed by hand.
        window.Edit("FilenameEdit2")->setText(QStringLiteral("mine.txt"));
        QTest::mouseDClick(window.Edit("FilenameEdit1"), Qt::LeftButton);
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("letter.b.txt"));
        // Emptying the source empties the destination and disables Convert.
        window.Edit("FilenameEdit1")->clear();
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QString());
        QVERIFY(!window.Button("Button1")->isEnabled());
        // Ticking the backup box again disables the three and keeps their contents.
        window.Type("FilenameEdit1", QStringLiteral("z"));
        window.Click("CheckBox2");
        QVERIFY(!window.Edit("FilenameEdit2")->isEnabled());
        // "z" has no extension, so the table's name is simply appended. Ticking the box disabled
        // the field but did not clear it.
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("z.b"));
    }

    void keptDestinationNameIsNeverReplaced() {
        WriteTables();
        // DefFileName=1 ticks the box that keeps the destination name. No name is proposed then,
        // so Convert stays disabled until one is typed by hand.
        programDir->Write("dovo.ini", "[vkt]\nSaveBak=0\nDefFileName=1\n");
        Window window(*programDir);
        window.Type("FilenameEdit1", QStringLiteral("letter.txt"));
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QString());
        QVERIFY(!window.Button("Button1")->isEnabled());
        window.Type("FilenameEdit2", QStringLiteral("o"));
        QVERIFY(window.Button("Button1")->isEnabled());
    }

    void convertsInEachMode_data() {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<int>("destinationSet");  // its position in the destination list
        QTest::addColumn<QByteArray>("converted");
        QTest::addColumn<QString>("separateName");
        const QByteArray inB = QByteArray::fromStdString(kConverted);
        // The letters 0410 and 0411 take two bytes each in UTF-8: 0410 gives D0 90 and 0411 gives
        // D0 91.
        const QByteArray inUtf8 = QByteArrayLiteral("\xD0\x90\xD0\x91 ok");
        // Position 1 is b.tab and position 4 is UTF-8. The last column is empty where the result
        // replaces the source.
        QTest::newRow("separate file") << false << false << 1 << inB << QStringLiteral("letter.b.txt");
        QTest::newRow("keep backup") << true << false << 1 << inB << QString();
        QTest::newRow("in place") << false << true << 1 << inB << QString();
        QTest::newRow("UTF-8, separate file") << false << false << 4 << inUtf8 << QStringLiteral("letter.UTF-8.txt");
        QTest::newRow("UTF-8, keep backup") << true << false << 4 << inUtf8 << QString();
        QTest::newRow("UTF-8, in place") << false << true << 4 << inUtf8 << QString();
    }

    void convertsInEachMode() {
        QFETCH(bool, backup);
        QFETCH(bool, inPlace);
        QFETCH(int, destinationSet);
        QFETCH(QByteArray, converted);
        QFETCH(QString, separateName);
        WriteTables();
        data->Write("letter.txt", kOriginal);
        Window window(*programDir);
        // Asks for the box at the end of a conversion, whose text and caption are checked below;
        // without it a success would leave no question behind.
        window.Box("CheckBox7")->setChecked(true);
        window.Box("CheckBox2")->setChecked(backup);
        // The list starts at position 0, so as many Down keys as the position's number reach the
        // wanted set.
        for (int step = 0; step < destinationSet; ++step) window.PickNext("ComboBox2");
        // Convert takes one pair of quotes off the source name, which proposes a new destination.
        const std::string typed = inPlace ? data->Path("letter.txt") : std::string("\"").append(data->Path("letter.txt")).append("\"");
        window.Type("FilenameEdit1", QString::fromStdString(typed));
        // Has to follow the typing, because each change of the source name would propose a
        // destination again and overwrite this one.
        if (inPlace) window.Edit("FilenameEdit2")->setText(QString::fromStdString(data->Path("letter.txt")));
        window.Button("Button1")->setFocus();
        // Enter on the focused button must start the conversion just as a click does.
        window.Key(Qt::Key_Return);

        QCOMPARE(window.Edit("FilenameEdit1")->text(), QString::fromStdString(data->Path("letter.txt")));
        QCOMPARE(window.interaction.Questions.size(), std::size_t{1});
        QCOMPARE(window.interaction.Questions[0].Text, std::string("Converting complete."));
        QCOMPARE(window.interaction.Questions[0].Caption, std::string("Complete"));
        const std::string output = backup || inPlace ? "letter.txt" : separateName.toStdString();
        QCOMPARE(data->Read(output).value_or(""), converted.toStdString());
        // A backup appears only in the mode that asks for it; converting in place onto the same
        // name leaves none.
        QCOMPARE(data->Exists("letter.txt.bak"), backup);
        if (backup) QCOMPARE(data->Read("letter.txt.bak").value_or(""), kOriginal);
        // From here on the test checks that the window is back at rest: caption, button, progress
        // and cursor may not stay as they were during the work.
        QCOMPARE(window.form->windowTitle(), QStringLiteral("vkt 1.5.8"));
        QVERIFY(window.Button("Button1")->isEnabled());
        QCOMPARE(window.Get<QProgressBar>("ProgressBar1")->value(), 0);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void optionsOkAndCancel() {
        WriteTables();
        Window window(*programDir);
        window.Click("Button3");
        QVERIFY(window.form->IsOptionsShown());
        QCOMPARE(window.form->windowTitle(), QStringLiteral("vkt 1.5.8 - Options"));
        QCOMPARE(QApplication::focusWidget(), window.Button("Button5"));
        QStyleOptionButton ok;  // as the style draws Ok: with its focus frame
        // initFrom collects the state that the style would be given. The page was opened with the
        // mouse, and the frame must be drawn all the same, hence the check for
        // State_KeyboardFocusChange.
        ok.initFrom(window.Button("Button5"));
        QVERIFY(ok.state & QStyle::State_HasFocus);
        QVERIFY(ok.state & QStyle::State_KeyboardFocusChange);
        // The field already holds one character, which would make it refuse the new one, so the
        // old text is selected and replaced.
        window.Edit("Edit1")->selectAll();
        window.Type("Edit1", QStringLiteral("*x"));  // the second character is refused
        QCOMPARE(window.Edit("Edit1")->text(), QStringLiteral("*"));
        window.Click("CheckBox7");
        window.Click("Button7");
        QCOMPARE(window.form->windowTitle(), QStringLiteral("vkt 1.5.8"));
        // Cancel has to put back both the field and the box that were altered on the page.
        QCOMPARE(window.Edit("Edit1")->text(), QStringLiteral("?"));
        QVERIFY(!window.Box("CheckBox7")->isChecked());
        QCOMPARE(window.form->CurrentDefaultChar(), std::uint8_t{'?'});
        // Cancel restores the values but does not take back the mark that something was changed.
        QVERIFY(window.form->IsSettingsChanged());

        window.Click("Button3");
        window.Edit("Edit1")->selectAll();
        window.Type("Edit1", QStringLiteral("*"));
        window.Click("Button5");
        QCOMPARE(window.form->CurrentDefaultChar(), std::uint8_t{'*'});
        QVERIFY(!window.form->IsOptionsShown());

        window.Click("Button3");
        // An empty field is no usable default, so Ok fills it with the question mark again, both
        // on the page and in effect.
        window.Edit("Edit1")->clear();
        window.Click("Button5");
        QCOMPARE(window.Edit("Edit1")->text(), QStringLiteral("?"));
        QCOMPARE(window.form->CurrentDefaultChar(), std::uint8_t{'?'});
    }

    void emptyFieldComesBackEmptyAfterCancel() {
        WriteTables();
        // An empty stored value is legal and shows as an empty field. Cancel must return to
        // exactly that, whereas Ok on an empty field would put a question mark there.
        programDir->Write("dovo.ini", "[vkt]\nDefChar=\n");
        Window window(*programDir);
        window.Click("Button3");
        window.Type("Edit1", QStringLiteral("k"));
        window.Click("Button7");
        QCOMPARE(window.Edit("Edit1")->text(), QString());
    }

    void escapeCancelsTheOptionsPageThenEndsWithoutSaving() {
        WriteTables();
        Window window(*programDir);
        // Makes a change that would be saved on a normal exit, so the missing file at the end
        // proves that Escape discards it.
        window.Click("CheckBox1");
        window.Click("Button3");
        window.Key(Qt::Key_Escape);
        QVERIFY(!window.form->IsOptionsShown());
        // The first Escape belongs to the Options page and may not reach the window behind it;
        // only the second asks for the end.
        QCOMPARE(window.interaction.EndRequests, 0);
        window.Key(Qt::Key_Escape);
        QCOMPARE(window.interaction.EndRequests, 1);
        // The request to end did not close the window here, so the test closes it. Even then the
        // settings must not be written, since Escape had already given them up.
        window.form->close();
        QVERIFY(!programDir->Exists("dovo.ini"));
    }

    void exitWritesTheSettingsOnlyAfterAChange() {
        WriteTables();
        {
            // The inner scope destroys the first window before the second one opens on the same
            // folder, so the two never share the settings file.
            Window window(*programDir);
            window.Click("Button2");
            QCOMPARE(window.interaction.EndRequests, 1);
            QVERIFY(!programDir->Exists("dovo.ini"));
        }
        Window window(*programDir);
        window.Click("CheckBox1");
        window.Click("Button2");
        window.form->close();  // the end that follows does not save a second time
        const std::string saved = programDir->Read("dovo.ini").value_or("");
        // Compares the whole file, so the order of the keys and the line ends count too. The click
        // shows as DefSrcCharset=1; the other values are the ones a fresh window starts with.
        QCOMPARE(saved, std::string("[vkt]\nversion=1.5.8\nSaveBak=1\nDefFileName=0\nDefSrcCharset=1\n"
                                    "DefDestCharSet=0\nNonUnicode=1\nPrompt=0\nSrcCharSet=0\nDestCharSet=0\n"
                                    "DefChar=?\nDefDest=\nLangFile=English (default\n"
                                    "SrcCharSetName=a.tab\nDestCharSetName=a.tab\n"));
    }

    void closingTheWindowWritesTheSettingsAfterAChange() {
        WriteTables();
        Window window(*programDir);
        window.Click("Button3");
        window.Click("CheckBox7");
        // Closed straight from the Options page without Ok, and the box ticked there is saved all
        // the same.
        window.form->close();
        QVERIFY(programDir->Read("dovo.ini").value_or("").find("Prompt=1\n") != std::string::npos);
    }

    void languageSwitchAndBack() {
        WriteTables();
        WriteNumberedLanguage();
        Window window(*programDir);
        window.Click("Button3");
        window.PickNext("ComboBox3");
        // Three samples from different places in the file: text 1 on the main page, text 19 on the
        // Options page and text 37 among the messages. An error in the counting would move the
        // later ones.
        QCOMPARE(window.Get<QLabel>("Label5")->text(), QStringLiteral("T1"));
        QCOMPARE(window.Button("Button7")->text(), QStringLiteral("T19"));
        QCOMPARE(window.form->Texts().Messages.ErrorCaption, std::string("T37"));
        // The caption is not among the numbered texts and stays as it is in the new language.
        QCOMPARE(window.form->windowTitle(), QStringLiteral("vkt 1.5.8 - Options"));
        window.List("ComboBox3")->setFocus();
        // One step up returns to the built-in English entry, which has no file, so its texts must
        // come from the program itself.
        QTest::keyClick(window.List("ComboBox3"), Qt::Key_Up);
        QCOMPARE(window.Get<QLabel>("Label5")->text(), QStringLiteral("Source file name:"));
        // Compare the start, where this label's text begins with a blank: the texts put back have
        // none.
        QCOMPARE(window.Get<QLabel>("Label4")->text(), QStringLiteral("Destination file name:"));
        QCOMPARE(window.form->Texts().Messages.ErrorCaption, std::string("Error"));
    }

    void cancelPutsTheTextsOfTheRestoredLanguageBack() {
        WriteTables();
        programDir->Write("de.lng", "Deutsch\r\nQuelldatei:\r\n");
        Window window(*programDir);
        window.Click("Button3");
        window.PickNext("ComboBox3");
        // The language takes effect as soon as it is picked, before Ok. Cancel therefore has to
        // restore the texts and not just the entry in the list.
        QCOMPARE(window.Get<QLabel>("Label5")->text(), QStringLiteral("Quelldatei:"));
        window.Click("Button7");
        QCOMPARE(window.List("ComboBox3")->currentIndex(), 0);
        QCOMPARE(window.Get<QLabel>("Label5")->text(), QStringLiteral("Source file name:"));
    }

    void markupInTextsIsShownAsItStands() {
        WriteTables();
        programDir->Write("x.lng", "X\r\n<b>bold</b>\r\n");
        programDir->Write("dovo.ini", "[vkt]\nLangFile=x.lng\n");
        Window window(*programDir);
        auto* label = window.Get<QLabel>("Label5");
        QCOMPARE(label->text(), QStringLiteral("<b>bold</b>"));
        // A QLabel left at its automatic format would take this text for HTML and show it in bold.
        // The plain format keeps texts from language files literal.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void helpAndHomePageGoThroughTheShell() {
        WriteTables();
        Window window(*programDir);
        window.Key(Qt::Key_F1);
        window.Click("Button3");
        window.Key(Qt::Key_F1);
        // Help opened from the Options page must leave that page open.
        QVERIFY(window.form->IsOptionsShown());
        window.Click("Label1");
        const std::vector<std::string> expected = {programDir->Path("vkt.html"), programDir->Path("vkt.html"),
                                                   "http://vkt.example.org/soft/vkt/"};
        QCOMPARE(window.interaction.OpenedDocuments, expected);
    }

    void browsingFillsTheFieldFromTheCurrentFolder() {
        WriteTables();
        Window window(*programDir);
        // The script returns this name from the open and the save dialog alike, until it is reset.
        window.interaction.NextFileName = data->Path("chosen.txt");
        window.Click("CheckBox2");
        window.Click("Button6");
        QCOMPARE(window.Edit("FilenameEdit1")->text(), QString::fromStdString(data->Path("chosen.txt")));
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QString::fromStdString(data->Path("chosen.a.txt")));
        // No name stands for a cancelled dialog. The second browse must leave the field as it was.
        window.interaction.NextFileName.reset();
        window.Click("Button8");  // cancelled: nothing changes
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QString::fromStdString(data->Path("chosen.a.txt")));
        QCOMPARE(window.interaction.DialogFolders.size(), std::size_t{2});
        // With an empty source field there is no folder to go by, so the first dialog starts in
        // the current directory.
        QCOMPARE(window.interaction.DialogFolders[0], window.files->CurrentDirectory());
    }

    void failuresAreReportedInBoxes() {
        WriteTables();
        Window window(*programDir);
        window.Type("FilenameEdit1", QString::fromStdString(data->Path("missing.txt")));
        window.Click("Button1");
        // The file is missing too, but the equal sets are reported first. Only after another set
        // is picked does the second Convert get as far as looking for the file.
        QCOMPARE(window.interaction.Messages,
                 std::vector<std::string>{"Source and destination character sets are same.\n\rConverting not required."});
        window.PickNext("ComboBox2");
        window.Click("Button1");
        QCOMPARE(window.interaction.Questions.size(), std::size_t{1});
        QCOMPARE(window.interaction.Questions[0].Text, std::string("Source file not exist."));
        // This failure comes as a question with just an Ok button, so it is found under Questions,
        // while the one before was a plain message.
        QCOMPARE(window.interaction.Questions[0].Buttons, QuestionButtons::Ok);
    }

    void aFailedConversionIsReportedAndLeavesTheWindowReady() {
        WriteTables();
        data->Write("letter.txt", kOriginal);
        // A folder stands where the output should go, so the file cannot be created there. That
        // makes the conversion fail on any system, whatever rights the test runs with.
        std::filesystem::create_directory(data->Path("folder"));
        Window window(*programDir);
        window.Click("CheckBox2");
        window.PickNext("ComboBox2");
        window.Type("FilenameEdit1", QString::fromStdString(data->Path("letter.txt")));
        window.Edit("FilenameEdit2")->setText(QString::fromStdString(data->Path("folder")));
        window.Click("Button1");
        QCOMPARE(window.interaction.Messages,
                 std::vector<std::string>{"Can't create \"" + data->Path("folder") + "\""});
        // The source must survive the failure untouched, and the checks below make sure that the
        // caption, the button and the cursor are restored on this path as well.
        QCOMPARE(data->Read("letter.txt").value_or(""), kOriginal);
        QCOMPARE(window.form->windowTitle(), QStringLiteral("vkt 1.5.8"));
        QVERIFY(window.Button("Button1")->isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void captionsAreShownAsTheyStand() {
        WriteTables();
        Window window(*programDir);
        QCOMPARE(PlatformTitle(window.form.get()), QStringLiteral("vkt 1.5.8"));
        window.Click("Button3");
        QCOMPARE(PlatformTitle(window.form.get()), QStringLiteral("vkt 1.5.8 - Options"));
        window.Click("Button7");
        // Sets the caption directly, as a real conversion would be over before the test could look
        // at it.
        window.form->SetCaption("vkt 1.5.8 - Working...");
        QCOMPARE(PlatformTitle(window.form.get()), QStringLiteral("vkt 1.5.8 - Working..."));
        // The application's title is the bare name with its version and does not follow the
        // changing caption.
        QCOMPARE(window.interaction.ApplicationTitle, std::string("vkt 1.5.8"));
    }

    void boxesCarryTheirOwnCaption() {
        // Uses the real boxes in place of the script, because their titles are what is tested.
        vkt::QtUserInteraction interaction;
        interaction.SetApplicationTitle("vkt 1.5.8");
        QStringList seen;
        const auto closeNextBox = [&seen] {
            // Has to be queued before the box opens: Ask and ShowMessage block in an event loop of
            // their own, and that loop runs the timer, which finds the box, notes its title and
            // closes it.
            QTimer::singleShot(0, [&seen] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                seen << PlatformTitle(box);
                box->done(QMessageBox::Ok);
            });
        };
        closeNextBox();
        QVERIFY(interaction.Ask("Can't open", "Error", QuestionButtons::Ok) == QuestionAnswer::Ok);
        closeNextBox();
        interaction.ShowMessage("Plain");
        // Ask shows the caption it is given; ShowMessage has none and falls back on the
        // application's title.
        QCOMPARE(seen, (QStringList{QStringLiteral("Error"), QStringLiteral("vkt 1.5.8")}));
    }

    // F1 opens the help page once, also when the box saying that it could not be opened takes
    // the focus while it is shown, as a real box does.
    void f1OpensTheHelpPageOnce() {
        WriteTables();
        Window window(*programDir);
        // Makes opening the page fail, which brings up the message box. The hook then takes the
        // focus away in the middle of handling the key, when a second handling could otherwise
        // start.
        window.interaction.DocumentsOpen = false;
        window.interaction.WhileMessageShown = [] {
            if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        };
        window.Key(Qt::Key_F1);
        QCOMPARE(window.interaction.OpenedDocuments.size(), std::size_t{1});
        QCOMPARE(window.interaction.Messages.size(), std::size_t{1});
    }

    // Enter presses a box's default button: OK for the overwrite question, Cancel for the
    // question about converting a source that reads as another set.
    void enterPressesTheDefaultButtonOfEachQuestion() {
        vkt::QtUserInteraction interaction;
        const auto pressEnterInNextBox = [] {
            QTimer::singleShot(0, [] {
                // The key goes to the box itself and not to one of its buttons, so the default
                // button decides the answer. As above, the timer must be queued before the
                // blocking call.
                if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
            });
        };
        pressEnterInNextBox();
        QCOMPARE(interaction.Ask("Overvrite?", "Overwrite confirmation", QuestionButtons::OkCancel), QuestionAnswer::Ok);
        pressEnterInNextBox();
        QCOMPARE(interaction.Ask("Convert it anyway?", "Check of the source file", QuestionButtons::OkCancelCautious),
                 QuestionAnswer::Cancel);
    }

    // Each key is handled once, whichever control has the focus.
    void keysAreHandledOnceInEveryControl() {
        WriteTables();
        Window window(*programDir);
        // Disabled controls cannot take the focus. Unticking this box enables the destination
        // controls, and the source name typed next, with the destination proposed from it, enables
        // Convert.
        window.Click("CheckBox2");
        window.Type("FilenameEdit1", QStringLiteral("letter.txt"));
        const char* mainPage[] = {"FilenameEdit1", "Button6",   "ComboBox1", "CheckBox2", "CheckBox1",
                                  "FilenameEdit2", "Button8",   "ComboBox2", "CheckBox3", "CheckBox4",
                                  "Button3",       "Button4",   "Button1",   "Button2"};
        const char* optionsPage[] = {"ComboBox3", "Edit1", "CheckBox5", "CheckBox7", "Button5", "Button7"};
        const auto pressF1In = [&](const char* name) {
            window.Get<QWidget>(name)->setFocus();
            QCOMPARE(QApplication::focusWidget(), window.Get<QWidget>(name));
            // Counts before and after, so that a key lost and a key handled twice, by the control
            // and by the window, both fail. The control's name is given as the failure text.
            const std::size_t before = window.interaction.OpenedDocuments.size();
            window.Key(Qt::Key_F1);
            QVERIFY2(window.interaction.OpenedDocuments.size() == before + 1, name);
        };
        for (const char* name : mainPage) pressF1In(name);
        window.Click("Button3");
        for (const char* name : optionsPage) pressF1In(name);
        window.Key(Qt::Key_Escape);
        window.Edit("FilenameEdit1")->setFocus();
        window.Key(Qt::Key_Escape);
        // The first Escape left the Options page without asking for the end, and the second,
        // pressed inside a text field, asked once.
        QCOMPARE(window.interaction.EndRequests, 1);
    }

    void typingNeverLengthensTheDefaultCharacter_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typedAtTheEnd");
        QTest::addColumn<QString>("after");
        // The value in effect is compared before anything is typed, so it belongs to the stored
        // text and not to the last column.
        QTest::addColumn<int>("inEffect");
        QTest::newRow("three letters") << "abc" << "abc" << "d" << "abc" << int{'a'};
        // "\b" is sent as the Backspace key. Deleting from a text that is too long is allowed and
        // leaves "ab".
        QTest::newRow("three letters, deleting") << "abc" << "abc" << "\b" << "ab" << int{'a'};
        QTest::newRow("one letter") << "a" << "a" << "b" << "a" << int{'a'};
        // An empty field takes one character: of "xy" only the x goes in, and the y is refused.
        QTest::newRow("empty") << "" << "" << "xy" << "x" << int{'?'};
        QTest::newRow("not ASCII") << "\u00e9" << "?" << "x" << "?" << int{'?'};
        // The stored letter outside ASCII is shown as a question mark, which fills the field.
        // Backspace removes it, and then the x fits; in the row above, without Backspace, the x is
        // refused.
        QTest::newRow("not ASCII first") << "\u00e9a" << "?" << "\bx" << "x" << int{'?'};
    }

    // The field shows the character in effect, and typing never makes it longer.
    void typingNeverLengthensTheDefaultCharacter() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typedAtTheEnd);
        QFETCH(QString, after);
        QFETCH(int, inEffect);
        WriteTables();
        programDir->Write("dovo.ini", "[vkt]\nDefChar=" + stored.toStdString() + "\n");
        Window window(*programDir);
        QCOMPARE(window.Edit("Edit1")->text(), shown);
        QCOMPARE(int{window.form->CurrentDefaultChar()}, inEffect);
        window.Click("Button3");
        window.Edit("Edit1")->setFocus();
        // Puts the cursor behind the text, as the rows describe what happens when typing at the
        // end.
        window.Key(Qt::Key_End);
        window.Type("Edit1", typedAtTheEnd);
        QCOMPARE(window.Edit("Edit1")->text(), after);
    }

    void aDroppedFileIsTakenAsTypingWouldTakeIt() {
        WriteTables();
        Window window(*programDir);
        window.Click("CheckBox2");
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/my docs/letter.txt"))});
        // Dropped on a control that is no name field, the file goes into the source field, and a
        // destination is proposed from it as after typing.
        QVERIFY(DropOn(window.Get<QWidget>("ComboBox1"), file));
        QCOMPARE(window.Edit("FilenameEdit1")->text(), QStringLiteral("/home/u/my docs/letter.txt"));
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("/home/u/my docs/letter.a.txt"));
        QVERIFY(window.Button("Button1")->isEnabled());
        file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/out.txt"))});
        QVERIFY(DropOn(window.Edit("FilenameEdit2"), file));
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("/tmp/out.txt"));
        // A drop on the destination field fills that field alone and leaves the source name as it
        // was.
        QCOMPARE(window.Edit("FilenameEdit1")->text(), QStringLiteral("/home/u/my docs/letter.txt"));
        file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/new.txt"))});
        QVERIFY(DropOn(window.Edit("FilenameEdit1"), file));
        QCOMPARE(window.Edit("FilenameEdit1")->text(), QStringLiteral("/tmp/new.txt"));
        // A new source dropped on its field proposes again and replaces the destination dropped
        // before, as any change of the source does.
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("/tmp/new.a.txt"));
    }

    void onlyOneLocalFileCanBeDropped_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        QTest::newRow("a web link") << QList<QUrl>{QUrl(QStringLiteral("http://example.org/a.txt"))} << QString();
        // The text reads like a file address, but it comes as plain text and not as a list of
        // addresses, so it is refused.
        QTest::newRow("plain text") << QList<QUrl>{} << QStringLiteral("file:///tmp/a.txt");
        QTest::newRow("two files") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                                                  QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))}
                                   << QString();
    }

    void onlyOneLocalFileCanBeDropped() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        WriteTables();
        Window window(*programDir);
        window.Click("CheckBox2");
        QMimeData mime;
        if (!urls.isEmpty()) mime.setUrls(urls);
        if (!text.isEmpty()) mime.setText(text);
        // Tries both name fields and a button, since a text field has drop handling of its own
        // that could let the plain text in.
        for (const char* target : {"FilenameEdit1", "FilenameEdit2", "Button1"}) {
            QVERIFY2(!DropOn(window.Get<QWidget>(target), mime), target);
        }
        QCOMPARE(window.Edit("FilenameEdit1")->text(), QString());
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QString());
    }

    void nothingIsDroppedOnTheOptionsPage() {
        WriteTables();
        Window window(*programDir);
        window.Click("Button3");
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
        // The fields belong to the hidden main page, so a file dropped on the Options page must
        // not change them unseen.
        QVERIFY(!DropOn(window.Get<QWidget>("CheckBox5"), file));
        QCOMPARE(window.Edit("FilenameEdit1")->text(), QString());
    }

    void aFileNamedAtStartGoesIntoTheSourceField() {
        WriteTables();
        Window window(*programDir);
        // An empty argument stands for a start without a file and leaves the field and Convert as
        // they are.
        window.form->OpenFileFromCommandLine("");
        QCOMPARE(window.Edit("FilenameEdit1")->text(), QString());
        QVERIFY(!window.Button("Button1")->isEnabled());
        window.form->OpenFileFromCommandLine(data->Path("letter.txt"));
        QCOMPARE(window.Edit("FilenameEdit1")->text(), QString::fromStdString(data->Path("letter.txt")));
        QVERIFY(window.Button("Button1")->isEnabled());
        // A name taken from the command line fills the field but is no change of the settings.
        QVERIFY(!window.form->IsSettingsChanged());
    }

    void convertFollowsEveryWayTheDestinationIsFilled_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("sourceFilled");
        const std::pair<const char*, FillWay> ways[] = {
            {"typed", FillWay::Typed},
            {"browsed", FillWay::Browsed},
            {"proposed by a set change", FillWay::SetChanged},
            {"proposed by a double-click", FillWay::DoubleClick},
            {"proposed after the backup box", FillWay::BackupBox},
            {"proposed after the keep-name box", FillWay::KeepNameBox},
        };
        // Six ways, each with an empty and with a filled source, make twelve rows. The way travels
        // as an int, because the enum is not known to Qt's type system.
        for (const auto& [name, way] : ways) {
            for (const bool filled : {false, true}) {
                QTest::addRow("%s, source %s", name, filled ? "filled" : "empty") << int(way) << filled;
            }
        }
    }

    void convertFollowsEveryWayTheDestinationIsFilled() {
        QFETCH(int, way);
        QFETCH(bool, sourceFilled);
        WriteTables();
        Window window(*programDir);
        window.Click("CheckBox2");
        if (sourceFilled) window.Type("FilenameEdit1", QStringLiteral("letter.txt"));
        // With a source typed, a destination has already been proposed. It is deleted by key, so
        // that every row starts from an empty field and a disabled Convert.
        window.Edit("FilenameEdit2")->setFocus();
        window.Edit("FilenameEdit2")->selectAll();
        window.Key(Qt::Key_Delete);
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QString());
        QVERIFY(!window.Button("Button1")->isEnabled());
        switch (FillWay(way)) {
        case FillWay::Typed: window.Type("FilenameEdit2", QStringLiteral("out.txt")); break;
        case FillWay::Browsed:
            window.interaction.NextFileName = data->Path("out.txt");
            window.Click("Button8");
            break;
        case FillWay::SetChanged: window.PickNext("ComboBox2"); break;
        case FillWay::DoubleClick: QTest::mouseDClick(window.Edit("FilenameEdit1"), Qt::LeftButton); break;
        case FillWay::BackupBox:
            // Two clicks tick the box and untick it again, and the second one is what proposes the
            // name.
            window.Click("CheckBox2");
            window.Click("CheckBox2");
            break;
        case FillWay::KeepNameBox:
            // The keep-name box goes on and off again, after which a double-click has to be able
            // to propose a name as before.
            window.Click("CheckBox3");
            window.Click("CheckBox3");
            QTest::mouseDClick(window.Edit("FilenameEdit1"), Qt::LeftButton);
            break;
        }
        const bool filled = !window.Edit("FilenameEdit2")->text().isEmpty();
        // With the backup box unticked Convert needs both names, however the second one got there.
        QCOMPARE(window.Button("Button1")->isEnabled(), sourceFilled && filled);
        // Typing and browsing fill the field without a source. The other four ways derive the name
        // from the source and leave the field empty when there is none.
        QCOMPARE(filled, sourceFilled || FillWay(way) == FillWay::Typed || FillWay(way) == FillWay::Browsed);
    }

    void theWindowHasItsIcon() {
        WriteTables();
        Window window(*programDir);
        QVERIFY(!window.form->windowIcon().isNull());
        // value(0) gives an invalid size when the icon has none, so the comparison fails cleanly
        // instead of reading past the end of the list.
        QCOMPARE(window.form->windowIcon().availableSizes().value(0).width(), 32);
    }

    void enterOnTheOptionsPageActsAsOk_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("default character") << QStringLiteral("Edit1");
        QTest::newRow("language") << QStringLiteral("ComboBox3");
        QTest::newRow("an option") << QStringLiteral("CheckBox5");
    }

    void enterOnTheOptionsPageActsAsOk() {
        QFETCH(QString, focus);
        WriteTables();
        Window window(*programDir);
        // Gives Convert something to do: if Enter slipped through to the main page, a message or
        // question would appear and the last checks would fail.
        window.Type("FilenameEdit1", QStringLiteral("missing.txt"));
        QVERIFY(window.Button("Button1")->isEnabled());
        window.Click("Button3");
        window.Edit("Edit1")->selectAll();
        window.Type("Edit1", QStringLiteral("*"));
        // Set last, as typing the character moved the focus to its field. The rows differ only in
        // the control that receives Enter.
        window.Get<QWidget>(focus.toLatin1().constData())->setFocus();
        window.Key(Qt::Key_Return);
        QVERIFY(!window.form->IsOptionsShown());
        QCOMPARE(window.form->CurrentDefaultChar(), std::uint8_t{'*'});
        // Enter never reaches Convert from the Options page.
        QVERIFY(window.interaction.Messages.empty());
        QVERIFY(window.interaction.Questions.empty());
    }

    void characterSetsAreRememberedByName() {
        WriteTables();
        // Position 0 is a.tab but the name says b.tab, so the two disagree on purpose. For the
        // destination the named table does not exist, and position 2, UNICODE, has to serve.
        programDir->Write("dovo.ini", "[vkt]\nDefSrcCharset=1\nSrcCharSet=0\nSrcCharSetName=b.tab\n"
                                      "DefDestCharSet=1\nDestCharSet=2\nDestCharSetName=gone.tab\n");
        {
            Window window(*programDir);
            QCOMPARE(window.List("ComboBox1")->currentText(), kEntryB);  // the name wins
            QCOMPARE(window.List("ComboBox2")->currentText(), QStringLiteral("UNICODE"));  // no longer listed
            QVERIFY(!window.form->IsSettingsChanged());
            // One step down from b.tab, at position 1, leads to UNICODE at position 2. The click
            // after it saves both the position and the name.
            window.PickNext("ComboBox1");
            window.Click("Button2");
        }
        const std::string saved = programDir->Read("dovo.ini").value_or("");
        QVERIFY2(saved.find("SrcCharSet=2\n") != std::string::npos, saved.c_str());
        QVERIFY2(saved.find("SrcCharSetName=UNICODE\n") != std::string::npos, saved.c_str());
        // The name of the missing table is replaced by that of the set really in use.
        QVERIFY2(saved.find("DestCharSetName=UNICODE\n") != std::string::npos, saved.c_str());
        // A table added since: the positions move, the names keep the choice.
        programDir->Write("0.tab", kTableA);
        Window window(*programDir);
        QCOMPARE(window.List("ComboBox1")->currentText(), QStringLiteral("UNICODE"));
        // Three tables now stand before the built-in sets, so UNICODE is at 3 while the file still
        // says 2.
        QCOMPARE(window.List("ComboBox1")->currentIndex(), 3);
    }

    void browseDialogsStartWhereTheNamesAre() {
        WriteTables();
        Window window(*programDir);
        window.Click("CheckBox2");
        // The folder "in" is never created: the dialogs' starting places come from the typed text
        // alone.
        window.Type("FilenameEdit1", QString::fromStdString(data->Path("in/letter.txt")));
        window.interaction.NextFileName.reset();
        window.Click("Button6");
        window.Click("Button8");
        // The open dialog is given just the folder of the source, the save dialog the whole
        // proposed destination name.
        const std::vector<std::string> expected = {data->Path("in/"), data->Path("in/letter.a.txt")};
        QCOMPARE(window.interaction.DialogFolders, expected);
    }

    void longNamesInBoxesStayOnTheScreen() {
        vkt::QtUserInteraction interaction;
        // Parts of 60 and 200 letters without a space offer no place to break a line, which could
        // make the box wider than the screen.
        const std::string name = "/home/u/" + std::string(60, 'd') + "/" + std::string(200, 'n') + ".txt";
        QString shown;
        bool fits = false;
        // Runs inside the box's own event loop, so the geometry is measured while the box is
        // really shown. Should no box be found, fits stays false and the test fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = box->text();
            fits = box->screen()->availableGeometry().contains(box->frameGeometry());
            box->done(QMessageBox::Ok);
        });
        QVERIFY(interaction.Ask("Can't open \"" + name + "\"", "Error", QuestionButtons::Ok) == QuestionAnswer::Ok);
        QVERIFY(fits);
        // The shown text may contain zero-width spaces (200B) as places to break the line. They
        // are taken out before comparing, as the name itself must be complete.
        QCOMPARE(shown.remove(QChar(0x200B)), QStringLiteral("Can't open \"%1\"").arg(QString::fromStdString(name)));
    }

    void qtTextsFollowTheInterfaceLanguage() {
        WriteTables();
        programDir->Write("de.lng", "Deutsch\r\nQuelldatei:\r\n");
        programDir->Write("xx.lng", "Other\r\nSource:\r\n");
        programDir->Write("dovo.ini", "[vkt]\nLangFile=de.lng\n");
        QTranslator systemTexts;
        // Finds out what Qt calls Cancel in the language of the system the test runs on, and takes
        // the English word if there are no texts for it. Without this the expected value would
        // differ between machines.
        const bool systemTranslated = systemTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        const QString systemCancel = systemTranslated && !systemTexts.translate("QPlatformTheme", "Cancel").isEmpty()
                                         ? systemTexts.translate("QPlatformTheme", "Cancel")
                                         : QStringLiteral("Cancel");
        Window window(*programDir);
        // de.lng holds a single text and not this word, so it has to come from Qt's own German
        // texts.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        window.Click("Button3");
        window.PickNext("ComboBox3");  // "Other", a language Qt has no texts for
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), systemCancel);
        window.List("ComboBox3")->setFocus();
        QTest::keyClick(window.List("ComboBox3"), Qt::Key_Home);
        // Home selects the built-in English entry, for which Qt's texts are again those of the
        // system and not English ones.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), systemCancel);
        QTest::keyClick(window.List("ComboBox3"), Qt::Key_Down);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    // Picking the same entry again is a choice: the language file is read and applied again,
    // the destination name is proposed again.
    void theSameEntryChosenAgainIsAChoice() {
        WriteTables();
        programDir->Write("de.lng", "Deutsch\r\nQuelldatei:\r\n");
        Window window(*programDir);
        const auto chooseAgain = [](QComboBox* list) {
            // Opens the list and presses Enter without moving, so the index stays the same. A
            // handler that listened only for a changed index would miss this choice.
            list->showPopup();
            QTest::keyClick(list->view(), Qt::Key_Return);
        };
        window.Click("Button3");
        window.PickNext("ComboBox3");
        QCOMPARE(window.Get<QLabel>("Label5")->text(), QStringLiteral("Quelldatei:"));
        // The file changes while its entry stays selected, so the new caption can only appear if
        // the file is read again.
        programDir->Write("de.lng", "Deutsch\r\nQuelle:\r\n");
        chooseAgain(window.List("ComboBox3"));
        QCOMPARE(window.Get<QLabel>("Label5")->text(), QStringLiteral("Quelle:"));
        window.Click("Button5");
        // Every caption is now "Quelle:", too short for a click in the middle of the box.
        window.Box("CheckBox2")->setFocus();
        QTest::keyClick(window.Box("CheckBox2"), Qt::Key_Space);
        QVERIFY(!window.Box("CheckBox2")->isChecked());
        window.Type("FilenameEdit1", QStringLiteral("letter.txt"));
        window.Edit("FilenameEdit2")->setText(QStringLiteral("mine.txt"));
        chooseAgain(window.List("ComboBox2"));
        // The name typed by hand gives way to a proposal, although the destination set is the same
        // as before.
        QCOMPARE(window.Edit("FilenameEdit2")->text(), QStringLiteral("letter.a.txt"));
    }

    // Enter with Shift, Ctrl or Alt presses neither Convert nor the focused button.
    void enterWithAModifierPressesNothing() {
        WriteTables();
        Window window(*programDir);
        window.Type("FilenameEdit1", QStringLiteral("letter.txt"));
        QVERIFY(window.Button("Button1")->isEnabled());
        for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            // Tried in a text field, where Enter would start Convert, and then on a focused
            // button, which Enter would press and so open the Options page.
            QTest::keyClick(window.Edit("FilenameEdit1"), Qt::Key_Return, modifier);
            window.Button("Button3")->setFocus();
            QTest::keyClick(window.Button("Button3"), Qt::Key_Return, modifier);
            window.Edit("FilenameEdit1")->setFocus();
        }
        QVERIFY(window.interaction.Messages.empty());  // Convert would report the equal sets
        QVERIFY(!window.form->IsOptionsShown());
        // The counter-check: Enter alone in the same field does reach Convert, which reports the
        // equal sets, so the silence above was due to the modifiers.
        window.Key(Qt::Key_Return);
        QCOMPARE(window.interaction.Messages.size(), std::size_t{1});
    }

    // After a conversion that replaced characters the window says so, with the count and place.
    void replacedCharactersAreReported() {
        WriteTables();
        // Five characters stand before the added FF, two letters, a blank and "ok", so the report
        // must name column 6. Table A has no entry for FF, and the default character takes its
        // place.
        data->Write("letter.txt", kOriginal + "\xFF");
        Window window(*programDir);
        window.Click("CheckBox2");
        window.PickNext("ComboBox2");
        window.Type("FilenameEdit1", QString::fromStdString(data->Path("letter.txt")));
        window.Click("Button1");
        QCOMPARE(data->Read("letter.b.txt"), kConverted + "?");
        QCOMPARE(window.interaction.Messages,
                 std::vector<std::string>{"Characters that could not be converted: 1 (first at line 1, column 6, code FF)"});
    }

    // The open list shows its entries whole, within the screen.
    void openListsAreAsWideAsTheirEntries() {
        // The description is far wider than the closed list, so an open list of the same width
        // would cut it off.
        programDir->Write("a.tab", "#A set whose description is much wider than the list itself\r\n0410 C0\r\n");
        programDir->Write("b.tab", kTableB);
        Window window(*programDir);
        for (const char* name : {"ComboBox1", "ComboBox2"}) {
            QComboBox* list = window.List(name);
            list->showPopup();
            // The view sits in a popup window of its own; that window's width is what the user
            // sees.
            const int shown = list->view()->window()->width();
            QVERIFY2(shown >= list->view()->sizeHintForColumn(0), name);
            QVERIFY2(shown > list->width(), name);
            QVERIFY2(shown <= list->screen()->availableGeometry().width(), name);
            // Closes the popup, so that the second list is opened with no other one in the way.
            list->hidePopup();
        }
    }

    // A longer caption of a language is shown whole, up to the next control of its row.
    void longerCaptionsAreShownWhole() {
        WriteTables();
        std::string lines = "Russian";
        // Only text 14, the caption beside the default character, is long; the others are a single
        // letter.
        for (int k = 1; k <= 40; ++k) lines += "\r\n" + std::string(k == 14 ? "Символ по умолчанию:" : "T");
        programDir->Write("ru.lng", lines + "\r\n");
        Window window(*programDir);
        window.Click("Button3");
        window.PickNext("ComboBox3");
        auto* label = window.Get<QLabel>("Label9");
        QCOMPARE(label->text(), QStringLiteral("Символ по умолчанию:"));
        QVERIFY(label->width() >= label->sizeHint().width());
        // The label grows to the width of its text but has to end to the left of the field that
        // follows it in the row.
        QVERIFY(label->geometry().right() < window.Edit("Edit1")->x());
    }

    // Each control has the name a screen reader speaks: its label's caption, or its own.
    void everyControlHasItsAccessibleName() {
        WriteTables();
        WriteNumberedLanguage();
        Window window(*programDir);
        // A list's name is its label, which the label relation gives (on Linux a list's own
        // name is its current entry); every other control's is its own.
        const auto nameOf = [&](const char* control) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window.Get<QWidget>(control));
            if (qobject_cast<QComboBox*>(window.Get<QWidget>(control))) {
                const auto labels = iface->relations(QAccessible::Label);
                // A list without a label gives an empty name and so fails the comparison below.
                // The blank that some captions begin with is trimmed, as it is there for layout
                // and is not part of the name.
                return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name).trimmed();
            }
            return iface->text(QAccessible::Name);
        };
        const std::pair<const char*, const char*> names[] = {
            {"FilenameEdit1", "Source file name:"}, {"ComboBox1", "character set:"},
            {"FilenameEdit2", "Destination file name:"}, {"ComboBox2", "character set:"},
            {"ComboBox3", "Interface language:"}, {"Edit1", "Default character:"},
            {"CheckBox2", "Save original to *.bak file"}, {"CheckBox7", "Prompt when converting complete"},
            {"Button1", "Convert"}, {"Button5", "Ok"}, {"Button6", "..."},
        };
        for (const auto& [control, name] : names) QCOMPARE(nameOf(control), QString::fromUtf8(name));
        // After a change of language the names have to follow the new captions: for the labelled
        // field, for the list and for the button.
        window.Click("Button3");
        window.PickNext("ComboBox3");
        QCOMPARE(nameOf("FilenameEdit1"), QStringLiteral("T1"));
        QCOMPARE(nameOf("ComboBox3"), QStringLiteral("T13"));
        QCOMPARE(nameOf("Button7"), QStringLiteral("T19"));
    }
};

}  // namespace

QTEST_MAIN(TForm1Test)
#include "TForm1Test.moc"
