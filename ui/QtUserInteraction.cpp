#include "QtUserInteraction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace vkt {

QString BoxText(const std::string& text) {
    QString shown = QString::fromLocal8Bit(text);
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return shown;
}

void QtUserInteraction::SetApplicationTitle(const std::string& title) {
    applicationTitle_ = QString::fromLocal8Bit(title);
}

void QtUserInteraction::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle_, BoxText(text), QMessageBox::Ok,
                    owner_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QuestionAnswer QtUserInteraction::Ask(const std::string& text, const std::string& caption, QuestionButtons buttons) {
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    if (buttons == QuestionButtons::OkCancel) shown = QMessageBox::Ok | QMessageBox::Cancel;
    if (buttons == QuestionButtons::RetryCancel) shown = QMessageBox::Retry | QMessageBox::Cancel;
    QMessageBox box(QMessageBox::NoIcon, QString::fromLocal8Bit(caption), BoxText(text), shown, owner_);
    box.setTextFormat(Qt::PlainText);
    const int pressed = box.exec();
    if (pressed == QMessageBox::Cancel) return QuestionAnswer::Cancel;
    return pressed == QMessageBox::Retry ? QuestionAnswer::Retry : QuestionAnswer::Ok;
}

std::optional<std::string> QtUserInteraction::ChooseFileToOpen(const std::string& folder) {
    const QString chosen = QFileDialog::getOpenFileName(owner_, QString(), QString::fromLocal8Bit(folder), QString(),
                                                        nullptr, QFileDialog::ReadOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toLocal8Bit().toStdString();
}

std::optional<std::string> QtUserInteraction::ChooseFileToSave(const std::string& folder) {
    // The conversion asks before it overwrites, so the dialog does not.
    const QString chosen = QFileDialog::getSaveFileName(owner_, QString(), QString::fromLocal8Bit(folder), QString(),
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toLocal8Bit().toStdString();
}

void QtUserInteraction::OpenDocument(const std::string& fileOrUrl) {
    const QString target = QString::fromLocal8Bit(fileOrUrl);
    const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}

void QtUserInteraction::EndProgram() {
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace vkt
