// The one window of the program: the main page with the conversion, the Options page with
// the language, the default character and the two options. Its handlers hold the wiring;
// the rules they apply live in core/ and data/.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

#include "Catalogue.h"
#include "ConversionHost.h"
#include "ConversionMaps.h"
#include "FileSystem.h"
#include "InterfaceTexts.h"
#include "UserInteraction.h"

namespace vkt {

class DefaultCharValidator;
class LinkLabel;
class SourceDetection;

class TForm1 : public QWidget, public ConversionHost {
public:
    // The program folder ends in "/"; it holds the code tables, the language files, the
    // settings file, the help page and the temporary file.
    TForm1(FileSystem& files, UserInteraction& interaction, std::string programDir);
    ~TForm1() override;

    // The window's state, for the program entry and the tests.
    bool IsSettingsChanged() const { return SettingsChanged; }
    bool IsOptionsShown() const { return OptionsShown; }
    std::uint8_t CurrentDefaultChar() const { return DefaultChar; }
    const InterfaceTexts& Texts() const { return Texts_; }

    // A file named when the program was started goes into the source field, as typing it would.
    void OpenFileFromCommandLine(const std::string& name);

    // ConversionHost: what a conversion shows in the window.
    void SetProgressMax(std::uint64_t maximum) override;
    void AdvanceProgress(std::uint64_t step) override;
    void ResetProgress() override;
    void SetCaption(const std::string& caption) override;
    void SetBusyCursor(bool busy) override;
    void SetConvertEnabled(bool enabled) override;
    void ShowMessage(const std::string& text) override;
    QuestionAnswer AskQuestion(const std::string& text, const std::string& caption, QuestionButtons buttons) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateMainPage();
    void CreateOptionsPage();
    void SetTabOrder();
    void ConnectHandlers();

    // Start-up and the program folder's data.
    void FormCreate();
    void FillCatalogue();
    bool LoadSettings();
    bool SaveSettings();
    void ApplyLanguage(const std::optional<std::string>& path);
    void FollowLanguageInQtTexts(const std::optional<std::string>& path);
    void ShowTexts();
    void FitCaptions();

    // Main page handlers.
    void FilenameEdit1Change();
    void FilenameEdit1DblClick();
    void FilenameEdit2Change();
    void ComboBox1Change();
    void ComboBox2Change();
    void CheckBox2Click();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button6Click();
    void Button8Click();
    bool Form1KeyDown(QKeyEvent* key);
    bool FormDragEvent(QObject* watched, QEvent* event);
    void FileDropped(QObject* target, const QString& name);
    void ProposeDestinationName();
    void ApplyDestinationRule();
    void ApplyConvertRule();
    void EndWithoutSaving();

    // Options page handlers.
    void Button3Click();
    void Button5Click();
    void Button7Click();
    void ComboBox3Change();
    void Label1Click();
    void ShowMainPage();
    void ApplySelectedLanguage();

    void SetEdit1Text(const QString& text);
    std::string Text(const QLineEdit* edit) const;
    std::string Text(const QComboBox* list) const;
    void SetBusyCursorShown(bool busy);

    FileSystem& Files;
    UserInteraction& Interaction;

    ConversionMaps Maps;
    std::uint8_t DefaultChar = '?';
    std::string ProgramDir;
    bool OptionsShown = false;
    bool SettingsChanged = false;
    int SavedLanguageIndex = 0;
    QString SavedDefaultChar;
    bool SavedNonUnicode = true;
    bool SavedPrompt = false;
    bool BuiltInTextsShown = true;

    InterfaceTexts Texts_ = BuiltInInterfaceTexts();
    QTranslator QtOwnTexts;  // Qt's own button and dialog texts
    Catalogue Catalogue_;
    std::uint64_t ProgressMaximum = 0;
    std::uint64_t ProgressPosition = 0;
    bool CursorBusy = false;
    bool Ending = false;  // the program is ending by Exit, Esc or start-up: no close handling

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

    SourceDetection* SourceDetection_ = nullptr;  // detection of the source's set, its preview

    // Options page.
    QWidget* Panel2 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Edit1 = nullptr;
    DefaultCharValidator* Edit1Limit = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    LinkLabel* Label1 = nullptr;
    QFrame* Bevel3 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button7 = nullptr;
};

}  // namespace vkt
