// The window's state, rules and handlers, with no toolkit: start-up and shutdown, the rules
// that keep Convert and the destination controls consistent, the proposed destination name,
// the Options page, the settings' load and save order and the keys. It drives a
// MainWindowView and the desktop (UserInteraction); a view reports the user's actions to the
// Events below. The handlers keep the names of the window's layout (Button1Click ...).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "window/BackgroundWork.h"
#include "data/ProgramFolders.h"
#include "data/Catalogue.h"
#include "conversion/RunConversion.h"
#include "io/FileSystem.h"
#include "data/InterfaceTexts.h"
#include "data/LanguageFile.h"
#include "window/MainWindowHost.h"
#include "window/MainWindowView.h"
#include "data/SettingsFile.h"
#include "window/SourceLookUp.h"
#include "window/UserInteraction.h"

namespace vkt {

enum class Key { Escape, F1, F3, F5, Enter, Other };

class MainWindowLogic {
public:
    // The program folder holds the shipped code tables and language files and the help page;
    // the user's own tables and language files and the settings file are where the folders say.
    // The source's preview is looked up through `work`, which must not run a Finish after the
    // logic is gone.
    MainWindowLogic(MainWindowView& view, FileSystem& files, UserInteraction& interaction, BackgroundWork& work,
                    ProgramFolders folders);
    // Everything in the one program folder, ending in its separator.
    MainWindowLogic(MainWindowView& view, FileSystem& files, UserInteraction& interaction, BackgroundWork& work,
                    const std::string& programDir)
        : MainWindowLogic(view, files, interaction, work, FoldersInProgramDir(programDir)) {}

    const ProgramFolders& Folders() const { return Folders_; }

    // Start-up, once the view has built its controls and reports their events.
    void FormCreate();

    // Events: what the view reports.
    void TextChanged(Control field);  // a field's text differs, from the user or the program
    void TextEdited(Control field);   // the user changed a field's text (also reported as TextChanged)
    void Toggled(Control box);        // a check box's state changed, from the user or the program
    void Chosen(Control list);        // the user chose a list entry
    void Clicked(Control control);    // a button or the link was pressed
    void DoubleClicked(Control control);
    void MenuActionChosen(MenuAction action);  // an item of a context menu
    // A key pressed anywhere in the window, before the focused control sees it. focusedButton
    // is the button that has the focus, if one has. True when the key is used up here (Enter, F1);
    // otherwise the focused control handles it too.
    bool KeyDown(Key key, bool withShiftCtrlOrAlt, std::optional<Control> focusedButton);
    // Whether one local file may be dropped now, and the drop itself on the control under it,
    // if any (on FilenameEdit2: into that field; anywhere else: into the source field).
    bool AcceptsDrop() const { return !OptionsShown; }
    void FileDropped(std::optional<Control> target, const std::string& name);
    // The window is being closed (title bar, system menu, Alt+F4).
    void FormClose();
    // A file named when the program was started goes into the source field.
    void OpenFileFromCommandLine(const std::string& name);

    // The state, for views and tests.
    bool IsSettingsChanged() const { return SettingsChanged; }
    bool IsOptionsShown() const { return OptionsShown; }
    bool IsEnding() const { return Ending; }
    std::uint8_t CurrentDefaultChar() const { return DefaultChar; }
    const InterfaceTexts& Texts() const { return Texts_; }

private:
    // Start-up and the program folder's data.
    void ShowStartState();
    void SetCaptions();
    void FillCatalogue();
    bool LoadSettings();
    void ApplySetting(const SettingKey& key, Control control, const Settings& s);
    bool SaveSettings();
    void StoreSetting(const SettingKey& key, Control control, Settings& s) const;
    void ApplyLanguage(const std::optional<std::string>& path);
    void ShowTexts();
    void ApplySelectedLanguage();

    // Main page.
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
    void ProposeDestinationName();
    void ApplyDestinationRule();
    void ApplyConvertRule();
    void EndProgram();

    // Detecting the source's set (F3 and the source list's menu) and the source's preview.
    void ShowMenuItems();
    void DetectSourceSet();
    void RefreshPreview();
    void LookUpDone(const SourceKey& source, const SourceLookUp& result);
    SourceLookUp LookUpNow();
    void SourceChanged();
    std::string SourcePath() const;
    SourceKey CurrentSource() const;
    SourceLookUpInput LookUpInput() const;

    // Repairing mis-read text (F5 and the source field's menu): the preview shows the repair,
    // the action puts it into effect for the next Convert of that file in that set.
    void RepairSourceText();
    bool RepairApplies(const std::string& path) const;
    RunResult ConvertRepaired(ConversionRequest request, ConversionSettings settings, const FoundRepair& found);

    // Options page.
    void Button3Click();
    void Button5Click();
    void Button7Click();
    void ComboBox3Change();
    void Label1Click();
    void ShowMainPage();

    bool IsEmpty(Control field) const { return View.Text(field).empty(); }

    MainWindowView& View;
    FileSystem& Files;
    UserInteraction& Interaction;
    BackgroundWork& Work;
    MainWindowHost Host;  // what a conversion shows in the window

    std::uint8_t DefaultChar = '?';
    ProgramFolders Folders_;
    bool OptionsShown = false;
    bool SettingsChanged = false;
    long SavedLanguageIndex = 0;
    std::string SavedDefaultChar;
    bool SavedNonUnicode = true;
    bool SavedPrompt = false;
    bool BuiltInTextsShown = true;

    InterfaceTexts Texts_ = BuiltInInterfaceTexts();
    DetectionTexts DetectionTexts_;
    WindowReportTexts ReportTexts_;
    RepairTexts RepairTexts_;
    std::shared_ptr<const RepairCatalogue> Repairs_;  // built by the first look-up: it loads every table
    struct ShownLookUp {
        SourceKey Source;
        SourceLookUp Result;
    };
    std::optional<ShownLookUp> Shown;  // what the source field's tooltip shows
    bool LookUpRunning = false;
    bool LookUpWanted = false;  // the source changed while a look-up ran
    struct RepairInEffect {
        std::string Path;
        std::string SetEntry;
    };
    std::optional<RepairInEffect> RepairArmed;
    Catalogue Catalogue_;
    bool Ending = false;  // the program is ending by Exit, Esc or start-up: no close handling
};

}  // namespace vkt
