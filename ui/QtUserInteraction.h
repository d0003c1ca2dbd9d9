// The desktop's own dialogs and shell, through Qt.
#pragma once

#include <QCoreApplication>
#include <QWidget>

#include "window/UserInteraction.h"

namespace vkt {

class QtUserInteraction final : public UserInteraction {
public:
    // Boxes and dialogs are owned by the window once it is set.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void SetApplicationTitle(const std::string& title) override;
    void ShowMessage(const std::string& text) override;
    QuestionAnswer Ask(const std::string& text, const std::string& caption, QuestionButtons buttons) override;
    std::optional<std::string> ChooseFileToOpen(const std::string& folder) override;
    std::optional<std::string> ChooseFileToSave(const std::string& path) override;
    bool OpenDocument(const std::string& fileOrUrl) override;
    void EndProgram() override;

private:
    QWidget* owner_ = nullptr;
    // Not Qt's application display name: Qt would add that to every window's caption.
    QString applicationTitle_ = QCoreApplication::applicationName();
};

// A message text as a box shows it: each LF CR pair becomes one line break, and a long name
// may wrap, so that the box stays on the screen and shows the whole name.
QString BoxText(const std::string& text);

}  // namespace vkt
