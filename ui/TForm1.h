// The Qt view of the one window: the main page with the conversion, the Options page with the
// language, the default character and the two options. It builds the controls, shows what the
// window's logic (MainWindowLogic) sets and reports the user's actions to it.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTranslator>
#include <QWidget>

#include <array>
#include <map>
#include <cstdint>
#include <optional>
#include <string>

#include "io/FileSystem.h"
#include "window/MainWindowLogic.h"
#include "window/MainWindowView.h"
#include "ui/QtBackgroundWork.h"
#include "window/UserInteraction.h"

namespace vkt {

class DefaultCharValidator;
class LinkLabel;

class TForm1 : public QWidget, public MainWindowView {
public:
    // The program folder ends in "/"; it holds the code tables, the language files, the
    // settings file and the help page.
    TForm1(FileSystem& files, UserInteraction& interaction, const ProgramFolders& folders);
    TForm1(FileSystem& files, UserInteraction& interaction, const std::string& programDir)
        : TForm1(files, interaction, FoldersInProgramDir(programDir)) {}
    ~TForm1() override;

    // The window's state, for the program entry and the tests.
    bool IsSettingsChanged() const { return Logic.IsSettingsChanged(); }
    bool IsOptionsShown() const { return Logic.IsOptionsShown(); }
    std::uint8_t CurrentDefaultChar() const { return Logic.CurrentDefaultChar(); }
    const InterfaceTexts& Texts() const { return Logic.Texts(); }
    // A file named when the program was started goes into the source field, as typing it would.
    void OpenFileFromCommandLine(const std::string& name) { Logic.OpenFileFromCommandLine(name); }

    // MainWindowView.
    std::string Text(Control control) const override;
    void SetText(Control control, const std::string& text) override;
    void CaptionsSet() override;
    bool IsChecked(Control box) const override;
    void SetChecked(Control box, bool checked) override;
    void SetItems(Control list, const std::vector<std::string>& items) override;
    long Selection(Control list) const override;
    void Select(Control list, long index) override;
    bool IsEnabled(Control control) const override;
    void SetEnabled(Control control, bool enabled) override;
    void SetFocus(Control control) override;
    void ShowPage(Page page) override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    void SetBusyCursor(bool busy) override;
    void SetProgressRange(int steps) override;
    void SetProgress(int position) override;
    void SetMenuItem(Control control, MenuAction action, const std::string& text) override;
    void SetToolTip(Control control, const std::string& text) override;
    void InterfaceLanguageChanged(const std::optional<std::string>& languageFile) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void SetTabOrder();
    void ConnectHandlers();
    void FitCaptions();
    void NameControls();
    bool DragEvent(QObject* watched, QEvent* event);
    bool KeyPress(QObject* watched, QKeyEvent* key);

    QWidget* Widget(Control control) const { return Controls[static_cast<std::size_t>(control)]; }
    QComboBox* List(Control list) const;
    QCheckBox* Box(Control box) const;
    std::optional<Control> ControlOf(const QObject* widget) const;

    QtBackgroundWork Work;  // before Logic, which hands it the source's look-ups
    MainWindowLogic Logic;
    std::array<QWidget*, kControlCount> Controls{};
    DefaultCharValidator* Edit1Limit = nullptr;
    std::map<MenuAction, QAction*> MenuActions;
    QTranslator QtOwnTexts;  // Qt's own button and dialog texts
    bool CursorBusy = false;
};

}  // namespace vkt
