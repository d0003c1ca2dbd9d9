// Detecting the source file's set in the window, and the source field's preview tooltip,
// driven through the real window under the offscreen platform.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "io/FileSystem.h"
#include "tests/support/ScriptedInteraction.h"
#include "ui/TForm1.h"
#include "tests/support/TempFolder.h"

using vkt::TForm1;

namespace {

// The same text as kGreeting in KOI8-R bytes, so that a repaired or detected reading can be
// compared with kGreeting directly.
const std::string kKoi8Greeting = "\xF0\xD2\xC9\xD7\xC5\xD4, \xCB\xC1\xCB \xC4\xC5\xCC\xC1?";  // Привет, как дела?
const QString kGreeting = QStringLiteral("Привет, как дела?");
// KOI8-R read as Windows-1251 is text a repair gives back: the preview shows it repaired.
const QString kGreetingRepaired =
    QStringLiteral("Mis-read text (written in → read as): Cyrillic (KOI8-R) → Cyrillic (Windows-1251)\nПривет, как дела?");

class DetectionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vkt::test::TempFolder> programDir;
    std::unique_ptr<vkt::test::TempFolder> data;
    std::unique_ptr<vkt::FileSystem> files;
    vkt::test::ScriptedInteraction interaction;
    // Declared last and so destroyed first: the window is built on files and interaction by
    // reference and must not outlive them.
    std::unique_ptr<TForm1> form;

    QLineEdit* Source() const { return form->findChild<QLineEdit*>(QStringLiteral("FilenameEdit1")); }
    QComboBox* Sets() const { return form->findChild<QComboBox*>(QStringLiteral("ComboBox1")); }
    // Matches the end of the entry because the table's file name stands there in angle brackets,
    // after the description. The built-in sets are compared by their whole text instead.
    int EntryOf(const char* table) const { return Sets()->findText(QString::fromLatin1(table), Qt::MatchEndsWith); }
    QString Selected() const { return Sets()->currentText(); }

    // Call it after the tables, the language file and dovo.ini are in programDir, since tests
    // expect them in effect as soon as the window is open.
    void OpenWindow() {
        form = std::make_unique<TForm1>(*files, interaction, programDir->Path());
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Sends real key events, so the window reacts as to a user. The keys add to what the field
    // holds; the tests here call it once for each window.
    void TypeSource(const std::string& name) {
        Source()->setFocus();
        QTest::keyClicks(Source(), QString::fromStdString(name));
    }
    // Walks the list with the arrow keys, as a user would, until the entry is current. The table
    // must be one of those that init copies.
    void PickSet(const char* table) {
        Sets()->setFocus();
        while (Sets()->currentIndex() < EntryOf(table)) QTest::keyClick(Sets(), Qt::Key_Down);
        while (Sets()->currentIndex() > EntryOf(table)) QTest::keyClick(Sets(), Qt::Key_Up);
    }

private Q_SLOTS:
    void init() {
        programDir = std::make_unique<vkt::test::TempFolder>();
        data = std::make_unique<vkt::test::TempFolder>();
        files = vkt::MakeSystemFileSystem();
        // Clears recorded messages, questions and scripted answers, which would otherwise carry
        // over from the test before.
        interaction = {};
        for (const char* table : {"cp1251.tab", "koi8-r.tab", "cp866.tab"}) {
            // Takes the program's real tables, since detection has to tell real character sets
            // apart. value() throws when one is missing, which shows the cause at once.
            programDir->Write(table, vkt::test::ReadWholeFile(std::string(VKT_APPDIR) + "/" + table).value());
        }
        data->Write("greeting.txt", kKoi8Greeting);
    }
    // Runs after a failed test as well, and removes the window before the next init replaces the
    // files and folders it works on.
    void cleanup() { form.reset(); }

    void f3SelectsTheSetThatReadsTheFileAndShowsItsLines() {
        OpenWindow();
        PickSet("<cp1251.tab>");
        TypeSource(data->Path("greeting.txt"));
        QCOMPARE(Selected(), Sets()->itemText(EntryOf("<cp1251.tab>")));  // typing detects nothing
        // The preview arrives some time after typing, so the check waits for it. The bytes are
        // KOI8-R but the set is Windows-1251, hence the repaired form with its heading line.
        QTRY_COMPARE(Source()->toolTip(), QStringLiteral("<pre>") + kGreetingRepaired + QStringLiteral("</pre>"));
        QTest::keyClick(Source(), Qt::Key_F3);
        // Compared without waiting: the key must have changed the selection by the time it
        // returns. The tooltip for the new set may come later.
        QCOMPARE(Selected(), Sets()->itemText(EntryOf("<koi8-r.tab>")));
        QTRY_COMPARE(Source()->toolTip(), QStringLiteral("<pre>") + kGreeting + QStringLiteral("</pre>"));
        // A detected set counts as a change of the settings, just as one picked by hand would.
        QVERIFY(form->IsSettingsChanged());
        QVERIFY(interaction.Messages.empty());
    }

    void theSourceListsContextMenuOffersTheAction() {
        OpenWindow();
        TypeSource(data->Path("greeting.txt"));
        QCOMPARE(Sets()->contextMenuPolicy(), Qt::ActionsContextMenu);
        const auto actions = Sets()->actions();
        QCOMPARE(actions.size(), 1);
        // A menu shows the part after the tab as the shortcut. The test triggers the action
        // itself, which must do the same as the F3 key.
        QCOMPARE(actions.front()->text(), QStringLiteral("Detect from the source file\tF3"));
        actions.front()->trigger();
        QCOMPARE(Selected(), Sets()->itemText(EntryOf("<koi8-r.tab>")));
    }

    // The source field's menu keeps its editing items and offers the repair below them; the
    // repair (F5) has the next Convert write the repaired text in the destination set.
    void theSourceFieldsMenuRepairsTheNextConvert() {
        OpenWindow();
        PickSet("<cp1251.tab>");
        auto* destinations = form->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        destinations->setCurrentIndex(destinations->findText(QStringLiteral("UTF-8")));
        TypeSource(data->Path("greeting.txt"));
        QCOMPARE(Source()->contextMenuPolicy(), Qt::CustomContextMenu);
        // The signal is emitted by hand in place of a right click. The menu has to open without
        // blocking, or the next line would not run while it is up.
        emit Source()->customContextMenuRequested(QPoint(2, 2));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const auto items = menu->actions();
        QVERIFY(items.size() > 3);  // the field's own items, a separator, the repair
        QCOMPARE(items.back()->text(), QStringLiteral("Repair mis-read text\tF5"));
        menu->close();
        QTest::keyClick(Source(), Qt::Key_F5);
        QCOMPARE(interaction.Messages.size(), std::size_t{1});
        // Only the end is compared; the part before it is left open.
        QVERIFY(interaction.Messages[0].ends_with("\n\rThe next Convert repairs the source file."));
        // F5 merely arms the repair: the file still holds its old bytes until Convert is pressed.
        QCOMPARE(data->Read("greeting.txt").value_or(""), kKoi8Greeting);
        // A window without settings starts with the backup box ticked, so the result lands under
        // the source's own name, where the next line reads it.
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(data->Read("greeting.txt").value_or("")), kGreeting);
    }

    void aSetThatReadsTheFileAsTheBestDoesStays() {
        // Plain ASCII reads alike in all three tables, so no set does better than the current one.
        // Detection must then neither move the selection nor mark a change.
        data->Write("plain.txt", "Plain words.\r\n");
        OpenWindow();
        PickSet("<cp866.tab>");
        TypeSource(data->Path("plain.txt"));
        QTest::keyClick(Source(), Qt::Key_F3);
        QCOMPARE(Selected(), Sets()->itemText(EntryOf("<cp866.tab>")));
        QVERIFY(!form->IsSettingsChanged());
    }

    void whatCannotBeDetectedIsReported_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QStringLiteral("missing.txt") << QStringLiteral("The source file cannot be read.");
        QTest::newRow("binary") << QStringLiteral("noise.bin")
                                << QStringLiteral("The source file does not read as text in any of the character sets.");
    }
    void whatCannotBeDetectedIsReported() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Control characters alone, with tab, LF and CR left out, so nothing here looks like text.
        // The length is given explicitly. The file is also written for the "missing" row, where it
        // plays no part.
        data->Write("noise.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F\x10\x11", 12));
        OpenWindow();
        const QString before = Selected();
        TypeSource(data->Path(name.toStdString()));
        QTest::keyClick(Source(), Qt::Key_F3);
        QCOMPARE(interaction.Messages, std::vector<std::string>{message.toStdString()});
        // A failed detection reports and leaves the selection alone.
        QCOMPARE(Selected(), before);
    }

    void theTextsFollowTheLanguageFile() {
        programDir->Write("de.lng", vkt::test::ReadWholeFile(std::string(VKT_APPDIR) + "/de.lng").value());
        // The settings name the language, so both files must be there before the window opens.
        programDir->Write("dovo.ini", "[vkt]\r\nLangFile=de.lng\r\n");
        OpenWindow();
        QCOMPARE(Sets()->actions().front()->text(), QStringLiteral("Zeichensatz aus der Quelldatei erkennen\tF3"));
        TypeSource(data->Path("missing.txt"));
        QTest::keyClick(Source(), Qt::Key_F3);
        QCOMPARE(interaction.Messages, std::vector<std::string>{"Die Quelldatei kann nicht gelesen werden."});
    }

    void f3DetectsEveryBuiltInForm_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("detected");
        const QString text = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\n");
        const QByteArray utf8 = text.toUtf8();
        QByteArray littleEndian, bigEndian;
        // Builds both byte orders by hand from the UTF-16 units: the first letter, 0421, gives 21
        // 04 in one and 04 21 in the other.
        for (const QChar unit : text) {
            const char low = static_cast<char>(unit.unicode() & 0xFF), high = static_cast<char>(unit.unicode() >> 8);
            littleEndian.append(low).append(high);
            bigEndian.append(high).append(low);
        }
        QTest::newRow("UTF-8") << utf8 << QStringLiteral("UTF-8");
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + utf8 << QStringLiteral("UTF-8");
        QTest::newRow("UTF-16LE with its mark") << QByteArray("\xFF\xFE") + littleEndian << QStringLiteral("UNICODE");
        // Big-endian text with a mark is also found as UNICODE, although the list has an entry of
        // its own named UTF-16BE.
        QTest::newRow("UTF-16BE with its mark") << QByteArray("\xFE\xFF") + bigEndian << QStringLiteral("UNICODE");
        // The hard row: in Cyrillic text just the spaces, the punctuation and the line end have a
        // zero byte, so little points to UTF-16.
        QTest::newRow("UTF-16LE without a mark") << littleEndian << QStringLiteral("UNICODE");
    }
    void f3DetectsEveryBuiltInForm() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, detected);
        data->Write("letter.txt", bytes.toStdString());
        OpenWindow();
        // Starts from a set that fits none of the rows, so that a passing test proves the
        // selection moved.
        PickSet("<cp1251.tab>");
        TypeSource(data->Path("letter.txt"));
        QTest::keyClick(Source(), Qt::Key_F3);
        QCOMPARE(Selected(), detected);
    }

    // Converting in place asks first when the source reads as another set; Cancel changes nothing.
    void convertingInPlaceAsksFirst() {
        const std::string letter = "Съешь же ещё этих мягких французских булок, да выпей чаю.\n";
        data->Write("letter.txt", letter);
        // Queued before Convert is pressed; with no answer left the script would reply Ok and the
        // file would be converted.
        interaction.Answers = {vkt::QuestionAnswer::Cancel};
        OpenWindow();
        PickSet("<cp866.tab>");
        auto* destinations = form->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        destinations->setCurrentIndex(destinations->findText(QStringLiteral("UTF-8")));
        TypeSource(data->Path("letter.txt"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(interaction.Questions.size(), std::size_t{1});
        QCOMPARE(interaction.Questions[0].Caption, std::string("Check of the source file"));
        QVERIFY(interaction.Questions[0].Text.starts_with("The source file reads as text in\n\r\"UTF-8\""));
        QCOMPARE(data->Read("letter.txt").value_or(""), letter);
        // Cancel comes before anything is written: the letter keeps its bytes and no backup has
        // been made.
        QVERIFY(!data->Exists("letter.txt.bak"));
    }

    // Typing a name returns before the file is looked at; the preview comes when the look-up
    // is done. Meanwhile the window takes keys as always: an Enter in the destination list's
    // open popup picks an entry and converts nothing.
    void typingNeverWaitsForThePreview() {
        // Each line is 17 bytes of greeting and 2 of line end, so 55189 lines are needed to reach
        // 1 MiB. The size gives the look-up enough work to be noticed if typing waited for it.
        std::string big;
        while (big.size() < (std::size_t{1} << 20)) big += kKoi8Greeting + "\r\n";
        data->Write("big.txt", big);
        OpenWindow();
        PickSet("<cp1251.tab>");
        TypeSource(data->Path("big.txt"));
        // Checked right after the last key, while no preview may have come yet.
        QCOMPARE(Source()->toolTip(), QString());
        auto* destinations = form->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        destinations->setFocus();
        destinations->showPopup();
        QTest::keyClick(destinations->view(), Qt::Key_Down);
        QTest::keyClick(destinations->view(), Qt::Key_Return);
        // Down and Enter in the popup move the list from its first entry to the second. The checks
        // below show that the same Enter did not also start Convert.
        QCOMPARE(destinations->currentIndex(), 1);
        QVERIFY(interaction.Messages.empty());
        QVERIFY(interaction.Questions.empty());
        QCOMPARE(data->Read("big.txt").value_or(""), big);
        // Compares the beginning only, as the preview goes on with more of the lines, and allows a
        // minute for the large file.
        QTRY_VERIFY_WITH_TIMEOUT(Source()->toolTip().startsWith(QStringLiteral("<pre>") + kGreetingRepaired), 60000);
    }

    // The window may close while its look-up runs: the look-up's result is dropped with it.
    void theWindowClosesWhileALookUpRuns() {
        OpenWindow();
        TypeSource(data->Path("greeting.txt"));
        form->close();
        form.reset();
        // Gives events still queued by the look-up a chance to arrive after the window is gone.
        // The test passes if that does no harm.
        QCoreApplication::processEvents();
        QVERIFY(!form);
    }

    void thePreviewFollowsTheNameAndShowsMarkupAsText() {
        data->Write("markup.txt", "<b>bold</b> & more\r\nsecond line");
        OpenWindow();
        TypeSource(data->Path("markup.txt"));
        // The tooltip is rich text, so markup in the file must arrive escaped. CR LF becomes a
        // single line feed inside the pre element.
        QTRY_COMPARE(Source()->toolTip(), QStringLiteral("<pre>&lt;b&gt;bold&lt;/b&gt; &amp; more\nsecond line</pre>"));
        QTest::keyClick(Source(), Qt::Key_Backspace);
        // No waiting here: the old preview must vanish with the key that changes the name, not
        // when the next look-up ends.
        QCOMPARE(Source()->toolTip(), QString());  // "markup.tx" does not exist
    }
};

}  // namespace

QTEST_MAIN(DetectionTest)
#include "SourceDetectionTest.moc"
