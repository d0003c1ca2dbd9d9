/*
 * Turns the program's local 8-bit strings into Qt text for message boxes, file dialogs and the
 * desktop's opener, and the chosen names back into such strings. Box texts go through BoxText,
 * which settles the line ends first and then lets long runs wrap. Boxes and file dialogs return
 * only when the user has answered, while EndProgram merely queues the exit.
 */
#include "ui/QtUserInteraction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace vkt {

namespace {

constexpr qsizetype kLongestUnbrokenRun = 40;
constexpr QChar kBreakOpportunity = QChar(0x200B);  // zero width space

bool IsFolderSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// A long file name has no blank where a box could wrap it, and the box would grow past the
// screen's edge. In a run of more than 40 characters without a blank, a break is allowed
// after each folder separator and after every 40 characters that hold none.
QString BreakableRun(QStringView run) {
    if (run.size() <= kLongestUnbrokenRun) return run.toString();
    QString shown;
    qsizetype sinceBreak = 0;
    for (qsizetype k = 0; k < run.size(); ++k) {
        shown += run[k];
        ++sinceBreak;
        // No break follows the last character: a run of 80 letters gets one after the 40th and
        // none after the 80th.
        const bool last = k + 1 == run.size();
        if (!last && (IsFolderSeparator(run[k]) || sinceBreak == kLongestUnbrokenRun)) {
            shown += kBreakOpportunity;
            // A separator restarts the count too: after one at the 10th character, the next forced
            // break comes after the 50th.
            sinceBreak = 0;
        }
    }
    return shown;
}

QString WithBreakOpportunities(const QString& text) {
    QString shown;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace()) ++end;
        shown += BreakableRun(QStringView(text).mid(i, end - i));
        // The blank is copied as it was, so line breaks and repeated spaces survive, and the next
        // run starts its own count.
        if (end < text.size()) shown += text[end++];
        i = end;
    }
    return shown;
}

}  // namespace

QString BoxText(const std::string& text) {
    QString shown = QString::fromLocal8Bit(text);
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return WithBreakOpportunities(shown);
}

void QtUserInteraction::SetApplicationTitle(const std::string& title) {
    applicationTitle_ = QString::fromLocal8Bit(title);
}

void QtUserInteraction::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle_, BoxText(text), QMessageBox::Ok,
                    owner_);
    // Left to itself, Qt guesses the format and could show a text that holds tags as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QuestionAnswer QtUserInteraction::Ask(const std::string& text, const std::string& caption, QuestionButtons buttons) {
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    // Both OK and Cancel kinds show the same buttons; the cautious one differs in its default, so
    // Enter cancels.
    const bool cautious = buttons == QuestionButtons::OkCancelCautious;
    if (buttons == QuestionButtons::OkCancel || cautious) shown = QMessageBox::Ok | QMessageBox::Cancel;
    if (buttons == QuestionButtons::RetryCancel) shown = QMessageBox::Retry | QMessageBox::Cancel;
    QMessageBox box(QMessageBox::NoIcon, QString::fromLocal8Bit(caption), BoxText(text), shown, owner_);
    box.setTextFormat(Qt::PlainText);
    if (cautious) box.setDefaultButton(QMessageBox::Cancel);
    const int pressed = box.exec();
    // Escape or closing the box counts as Cancel where that button is shown; with OK alone it
    // comes back as Ok.
    if (pressed == QMessageBox::Cancel) return QuestionAnswer::Cancel;
    return pressed == QMessageBox::Retry ? QuestionAnswer::Retry : QuestionAnswer::Ok;
}

std::optional<std::string> QtUserInteraction::ChooseFileToOpen(const std::string& folder) {
    const QString chosen = QFileDialog::getOpenFileName(owner_, QString(), QString::fromLocal8Bit(folder), QString(),
                                                        nullptr, QFileDialog::ReadOnly);
    // The dialog gives an empty name when the user cancels it.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toLocal8Bit().toStdString();
}

std::optional<std::string> QtUserInteraction::ChooseFileToSave(const std::string& path) {
    // The conversion asks before it overwrites, so the dialog does not.
    const QString chosen = QFileDialog::getSaveFileName(owner_, QString(), QString::fromLocal8Bit(path), QString(),
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toLocal8Bit().toStdString();
}

bool QtUserInteraction::OpenDocument(const std::string& fileOrUrl) {
    const QString target = QString::fromLocal8Bit(fileOrUrl);
    // Only a text with "://" is parsed as a URL. A path such as "C:\vkt.html" must go through
    // fromLocalFile, or "C" would be taken for the scheme.
    const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

void QtUserInteraction::EndProgram() {
    // Queued, so that the caller finishes first and the exit also works when asked for before the
    // event loop runs, where a direct exit call would do nothing.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace vkt
