// The Qt view of the one window: the main page with the conversion, the Options page with the
// language, the default character and the two options. It builds the controls, shows what the
// window's logic (MainWindowLogic) sets and reports the user's actions to it.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

#include <array>
#include <map>
#include <cstdint>
#include <optional>
#include <string>

#include "io/FileSystem.h"
#include "MainWindowLogic.h"
#include "MainWindowView.h"
#include "UserInteraction.h"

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
    void SetProgress(int thousandths) override;
    void SetMenuItem(Control control, MenuAction action, const std::string& text) override;
    void SetToolTip(Control control, const std::string& text) override;
    void InterfaceLanguageChanged(const std::optional<std::string>& languageFile) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateMainPage();
    void CreateOptionsPage();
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

    MainWindowLogic Logic;
    std::array<QWidget*, kControlCount> Controls{};
    DefaultCharValidator* Edit1Limit = nullptr;
    std::map<MenuAction, QAction*> MenuActions;
    QTranslator QtOwnTexts;  // Qt's own button and dialog texts
    bool CursorBusy = false;

    // Main page.
    QWidget* Panel1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* FilenameEdit1 = nullptr;
    QPushButton* Button6 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* FilenameEdit2 = nullptr;
    QPushButton* Button8 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // Options page.
    QWidget* Panel2 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    LinkLabel* Label1 = nullptr;
    QFrame* Bevel3 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button7 = nullptr;
};

}  // namespace vkt
