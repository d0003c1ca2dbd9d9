// Measures how long the Qt window keeps the user waiting while a source name is typed: the
// window opens on the program folder, the source set is chosen, and the file's name is typed
// key by key into the source field. Prints the longest time one key took to be handled, the
// longest time the window then did not handle its events until the preview was shown, and the
// time from the last key until the preview was shown; then the time F3 (detection) takes.
//
// Usage: QT_QPA_PLATFORM=offscreen vkt-keystroke-bench PROGRAM_DIR/ FILE [TABLE]   (default table: cp1251.tab)
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

#include "io/FileSystem.h"
#include "ui/TForm1.h"
#include "window/UserInteraction.h"

namespace {

// No boxes and no dialogs: the bench answers nothing.
class SilentInteraction : public vkt::UserInteraction {
public:
    void SetApplicationTitle(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    vkt::QuestionAnswer Ask(const std::string&, const std::string&, vkt::QuestionButtons) override {
        return vkt::QuestionAnswer::Cancel;
    }
    std::optional<std::string> ChooseFileToOpen(const std::string&) override { return std::nullopt; }
    std::optional<std::string> ChooseFileToSave(const std::string&) override { return std::nullopt; }
    bool OpenDocument(const std::string&) override { return false; }
    void EndProgram() override {}
};

double Milliseconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: vkt-keystroke-bench PROGRAM_DIR/ FILE [TABLE]\n");
        return 2;
    }
    const QString table = QString::fromLocal8Bit(argc > 3 ? argv[3] : "cp1251.tab");
    auto files = vkt::MakeSystemFileSystem();
    SilentInteraction interaction;
    vkt::TForm1 form(*files, interaction, std::string(argv[1]));
    form.show();
    auto* sets = form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* source = form.findChild<QLineEdit*>(QStringLiteral("FilenameEdit1"));
    const int entry = sets->findText(QStringLiteral("<") + table + QStringLiteral(">"), Qt::MatchEndsWith);
    if (entry < 0) return 2;
    sets->setFocus();
    while (sets->currentIndex() < entry) QTest::keyClick(sets, Qt::Key_Down);
    while (sets->currentIndex() > entry) QTest::keyClick(sets, Qt::Key_Up);
    QTest::qWait(2000);  // what choosing the set started

    source->setFocus();
    const QString name = QString::fromLocal8Bit(argv[2]);
    double longestKey = 0;
    QElapsedTimer sinceLastKey;
    for (const QChar c : name) {
        QElapsedTimer key;
        key.start();
        QTest::keyClick(source, c.toLatin1());
        longestKey = std::max(longestKey, Milliseconds(key));
        sinceLastKey.start();
    }
    // A timer every 10 ms: the longest gap between two of its ticks is the longest time the
    // window did not handle its events.
    double longestGap = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QEventLoop loop;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, Milliseconds(sinceTick));
        sinceTick.start();
        if (!source->toolTip().isEmpty() || sinceLastKey.elapsed() > 60000) loop.quit();
    });
    probe.start(10);
    loop.exec();
    const double previewShown = Milliseconds(sinceLastKey);
    QElapsedTimer detection;
    detection.start();
    QTest::keyClick(source, Qt::Key_F3);
    const double detected = Milliseconds(detection);
    std::printf("longest key: %.1f ms; longest gap between 10 ms ticks after it: %.1f ms; preview shown after %.1f ms%s; "
                "F3: %.1f ms\n",
                longestKey, longestGap, previewShown, source->toolTip().isEmpty() ? " (no preview)" : "", detected);
    return 0;
}
