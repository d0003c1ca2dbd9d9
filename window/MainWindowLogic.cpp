#include "window/MainWindowLogic.h"

#include <algorithm>

#include "charsets/CharSet.h"
#include "window/DefaultChar.h"
#include "data/DestinationName.h"
#include "data/FileNames.h"
#include "data/LanguageFile.h"
#include "conversion/ConversionMessages.h"
#include "conversion/MessageTexts.h"
#include "conversion/RunConversion.h"
#include "data/SettingsFile.h"

namespace vkt {

MainWindowLogic::MainWindowLogic(MainWindowView& view, FileSystem& files, UserInteraction& interaction,
                                 BackgroundWork& work, ProgramFolders folders)
    : View(view), Files(files), Interaction(interaction), Work(work), Host(view, interaction),
      Folders_(std::move(folders)) {}

void MainWindowLogic::FormCreate() {
    ShowStartState();
    View.SetCaption(kProgramTitle);
    OptionsShown = false;
    FillCatalogue();
    ShowMenuItems();
    DefaultChar = '?';
    BuiltInTextsShown = true;
    View.InterfaceLanguageChanged(std::nullopt);
    LoadSettings();
    if (View.Selection(Control::ComboBox3) > 0) ApplySelectedLanguage();
    ApplyDestinationRule();
    ApplyConvertRule();
    SettingsChanged = false;
    // The title of the plain message boxes; the window's own captions are never extended by it.
    Interaction.SetApplicationTitle(kProgramTitle);
}

// What the window shows before the settings are read: the built-in captions, the backup and
// non-unicode boxes ticked, "?" as the default character, the bar empty.
void MainWindowLogic::ShowStartState() {
    SetCaptions();
    View.SetText(Control::Label4, kLabel4StartCaption);
    for (const Control browse : {Control::Button6, Control::Button8}) View.SetText(browse, "...");
    View.CaptionsSet();
    View.SetChecked(Control::CheckBox2, true);
    View.SetChecked(Control::CheckBox5, true);
    View.SetText(Control::Edit1, "?");
    Host.ShowEmptyBar();
}

void MainWindowLogic::FillCatalogue() {
    Catalogue_ = BuildCatalogue(Files, Folders_.Data);
    Repairs_.reset();
    if (Catalogue_.NoCodeTables()) {
        Interaction.ShowMessage(NoCodeTablesMessage(Texts_.Messages, Folders_.Program()));
        Ending = true;
        Interaction.EndProgram();
    }
    View.SetItems(Control::ComboBox1, Catalogue_.CharSets);
    View.SetItems(Control::ComboBox2, Catalogue_.CharSets);
    View.SetItems(Control::ComboBox3, Catalogue_.Languages);
    View.Select(Control::ComboBox1, 0);
    View.Select(Control::ComboBox2, 0);
    View.Select(Control::ComboBox3, 0);
}

// Applying a value runs the control's own handling, as a user's change would.
bool MainWindowLogic::LoadSettings() {
    const LoadedSettings loaded = LoadSettingsFile(Files, Folders_.Settings);
    if (loaded.Status != SettingsLoad::Loaded) return false;
    for (const SettingKey& key : kSettingKeys) {
        if (const auto control = ControlNamed(key.Control)) ApplySetting(key, *control, loaded.Values);
    }
    return true;
}

void MainWindowLogic::ApplySetting(const SettingKey& key, Control control, const Settings& s) {
    if (const auto* flag = std::get_if<bool Settings::*>(&key.Field)) {
        View.SetChecked(control, s.**flag);
        return;
    }
    // A set's stored name, while it is listed, wins over its stored position.
    const auto& sets = Catalogue_.CharSets;
    switch (control) {
    case Control::ComboBox1:
        if (View.IsChecked(Control::CheckBox1)) {
            View.Select(control, CharSetIndexFor(s.SrcCharSetName, sets).value_or(s.SrcCharSet));
        }
        break;
    case Control::ComboBox2:
        if (View.IsChecked(Control::CheckBox4)) {
            View.Select(control, CharSetIndexFor(s.DestCharSetName, sets).value_or(s.DestCharSet));
        }
        break;
    case Control::Edit1:
        // The field shows the character in effect, which is in effect from the start, not
        // only after Ok.
        View.SetText(control, ShownDefaultChar(s.DefChar));
        DefaultChar = DefaultCharOf(View.Text(control));
        break;
    case Control::ComboBox3:
        View.Select(control, static_cast<long>(LanguageIndexFor(s.LangFile, Catalogue_.Languages)));
        break;
    default:
        View.SetText(control, s.*std::get<std::string Settings::*>(key.Field));
        break;
    }
}

bool MainWindowLogic::SaveSettings() {
    Settings s;
    for (const SettingKey& key : kSettingKeys) {
        if (const auto control = ControlNamed(key.Control)) StoreSetting(key, *control, s);
    }
    return SaveSettingsFile(Files, Folders_.Settings, s);
}

void MainWindowLogic::StoreSetting(const SettingKey& key, Control control, Settings& s) const {
    if (const auto* flag = std::get_if<bool Settings::*>(&key.Field)) {
        s.**flag = View.IsChecked(control);
        return;
    }
    switch (control) {
    case Control::ComboBox1:
        s.SrcCharSet = View.Selection(control);
        s.SrcCharSetName = CharSetName(View.Text(control));
        break;
    case Control::ComboBox2:
        s.DestCharSet = View.Selection(control);
        s.DestCharSetName = CharSetName(View.Text(control));
        break;
    case Control::Edit1: s.DefChar = StoredDefaultChar(View.Text(control)); break;
    case Control::ComboBox3: s.LangFile = EntryFileName(View.Text(control)); break;
    default: s.*std::get<std::string Settings::*>(key.Field) = View.Text(control); break;
    }
}

void MainWindowLogic::ApplyLanguage(const std::optional<std::string>& path) {
    View.InterfaceLanguageChanged(path);
    if (!path) {
        if (BuiltInTextsShown) return;
        View.SetBusyCursor(true);
        Texts_ = BuiltInInterfaceTexts();
        DetectionTexts_ = {};
        ReportTexts_ = {};
        RepairTexts_ = {};
        ShowTexts();
        BuiltInTextsShown = true;
        View.SetBusyCursor(false);
        return;
    }
    const auto texts = ReadLanguageFile(Files, *path);
    if (!texts) return;
    View.SetBusyCursor(true);
    if (!texts->empty()) {
        ApplyLanguageTexts(*texts, Texts_);
        auto added = ReadAddedTexts(Files, *path);
        Texts_.Messages.Guard = std::move(added.Guard);
        DetectionTexts_ = std::move(added.Detection);
        ReportTexts_ = std::move(added.Report);
        RepairTexts_ = std::move(added.Repair);
        ShowTexts();
        BuiltInTextsShown = false;
    }
    View.SetBusyCursor(false);
}

void MainWindowLogic::SetCaptions() {
    for (std::size_t i = 0; i < kCaptionCount; ++i) {
        if (const auto control = ControlNamed(kBuiltInCaptions[i].Control)) View.SetText(*control, Texts_.Captions[i]);
    }
}

void MainWindowLogic::ShowTexts() {
    SetCaptions();
    View.CaptionsSet();
    ShowMenuItems();
    // The preview's finding is said in the interface's language.
    Shown.reset();
    RefreshPreview();
}

void MainWindowLogic::ApplySelectedLanguage() {
    ApplyLanguage(LocateDataFile(Files, Folders_.Data, EntryFileName(View.Text(Control::ComboBox3))));
}

void MainWindowLogic::ApplyDestinationRule() {
    const bool enabled = !View.IsChecked(Control::CheckBox2);
    View.SetEnabled(Control::FilenameEdit2, enabled);
    View.SetEnabled(Control::Button8, enabled);
    View.SetEnabled(Control::CheckBox3, enabled);
}

// Convert is enabled exactly when there is a source name and somewhere for the output: a
// destination name, or the source itself with the backup box. It runs after every change of
// either name, however it came, and of the backup box and the keep-name box.
void MainWindowLogic::ApplyConvertRule() {
    View.SetEnabled(Control::Button1, !IsEmpty(Control::FilenameEdit1) &&
                                          (!IsEmpty(Control::FilenameEdit2) || View.IsChecked(Control::CheckBox2)));
}

void MainWindowLogic::FilenameEdit1Change() {
    const bool keepDestination = View.IsChecked(Control::CheckBox3) || View.IsChecked(Control::CheckBox2);
    if (!keepDestination) {
        if (IsEmpty(Control::FilenameEdit1)) View.SetText(Control::FilenameEdit2, {});
        else ProposeDestinationName();
    }
    ApplyConvertRule();
}

void MainWindowLogic::FilenameEdit1DblClick() { ProposeDestinationName(); }

// A destination typed or chosen by the user: a name that is to be kept as the default marks
// the settings.
void MainWindowLogic::FilenameEdit2Change() {
    if (View.IsChecked(Control::CheckBox3)) ComboBox1Change();
}

void MainWindowLogic::ProposeDestinationName() {
    if (View.IsChecked(Control::CheckBox3) || View.IsChecked(Control::CheckBox2)) return;
    const auto proposal = ProposedDestinationName(View.Text(Control::FilenameEdit1), View.Text(Control::ComboBox2));
    if (proposal) View.SetText(Control::FilenameEdit2, *proposal);
}

void MainWindowLogic::ComboBox1Change() { SettingsChanged = true; }

void MainWindowLogic::ComboBox2Change() {
    ProposeDestinationName();
    ComboBox1Change();
}

void MainWindowLogic::CheckBox2Click() {
    ApplyDestinationRule();
    if (View.IsChecked(Control::CheckBox2)) ApplyConvertRule();
    else FilenameEdit1Change();
    ComboBox1Change();
}

void MainWindowLogic::Button1Click() {
    for (const Control field : {Control::FilenameEdit1, Control::FilenameEdit2}) {
        if (!IsEmpty(field)) View.SetText(field, StripQuotes(View.Text(field)));
    }
    ConversionRequest request;
    request.SourceName = View.Text(Control::FilenameEdit1);
    request.DestinationName = View.Text(Control::FilenameEdit2);
    request.SourceCharSet = ResolveCharSet(Files, Folders_.Data, View.Text(Control::ComboBox1));
    request.DestinationCharSet = ResolveCharSet(Files, Folders_.Data, View.Text(Control::ComboBox2));
    request.SaveOriginal = View.IsChecked(Control::CheckBox2);
    request.PromptWhenComplete = View.IsChecked(Control::CheckBox7);
    ConversionSettings settings;
    settings.Maps = {DefaultChar, View.IsChecked(Control::CheckBox5)};
    SourceGuard guard(Files, Folders_.Data, Catalogue_.CharSets);
    settings.Guard = &guard;
    settings.ReplacedCharactersLine = ReportTexts_.ReplacedCharacters;
    const auto repair = RepairApplies(request.SourceName) ? LookUpNow().Repair : std::nullopt;
    RepairArmed.reset();
    const RunResult result = repair ? ConvertRepaired(request, settings, *repair)
                                    : RunConversion(request, settings, {Files, Host, Texts_.Messages});
    // Without the completion box, what was replaced gets a box of its own.
    if (result.End == RunEnd::Completed && !request.PromptWhenComplete && result.Replacements.Count > 0) {
        Interaction.ShowMessage(ReplacedCharactersMessage(ReportTexts_.ReplacedCharacters, result.Replacements));
    }
    RefreshPreview();
}

void MainWindowLogic::Button2Click() {
    if (SettingsChanged) SaveSettings();
    EndProgram();
}

void MainWindowLogic::EndProgram() {
    Ending = true;
    Interaction.EndProgram();
}

// Where no program can show the help page, a box says where it is.
void MainWindowLogic::Button4Click() {
    const std::string page = Folders_.Program() + "vkt.html";
    if (!Interaction.OpenDocument(page)) Interaction.ShowMessage(FillPlaceholders(ReportTexts_.HelpPageNotOpened, {page}));
}

void MainWindowLogic::Button6Click() {
    const auto start = OpenDialogStart(View.Text(Control::FilenameEdit1), Files.CurrentDirectory());
    if (const auto chosen = Interaction.ChooseFileToOpen(start)) View.SetText(Control::FilenameEdit1, *chosen);
}

void MainWindowLogic::Button8Click() {
    const auto start = SaveDialogStart(View.Text(Control::FilenameEdit2), Files.CurrentDirectory());
    if (const auto chosen = Interaction.ChooseFileToSave(start)) {
        View.SetText(Control::FilenameEdit2, *chosen);
        FilenameEdit2Change();
    }
}

void MainWindowLogic::FormClose() {
    if (!Ending && SettingsChanged) SaveSettings();
    Ending = true;
}

void MainWindowLogic::OpenFileFromCommandLine(const std::string& name) {
    if (!Ending && !name.empty()) View.SetText(Control::FilenameEdit1, name);
}

// Each runs the rules that typing the name runs.
void MainWindowLogic::FileDropped(std::optional<Control> target, const std::string& name) {
    if (!AcceptsDrop()) return;
    if (target == Control::FilenameEdit2) {
        View.SetText(Control::FilenameEdit2, name);
        FilenameEdit2Change();
    } else {
        View.SetText(Control::FilenameEdit1, name);
    }
}

bool MainWindowLogic::KeyDown(Key key, bool withShiftCtrlOrAlt, std::optional<Control> focusedButton) {
    switch (key) {
    case Key::Escape:
        if (OptionsShown) Button7Click();
        else EndProgram();
        return false;
    case Key::F1:
        // Handled: a key that went on to the window after the box Help may show (which takes
        // the focus while it is open) would open Help a second time.
        Button4Click();
        return true;
    case Key::F3:
        DetectSourceSet();
        return true;
    case Key::F5:
        RepairSourceText();
        return true;
    case Key::Enter:
        if (withShiftCtrlOrAlt) return false;
        // A focused button is pressed; otherwise the page's default button: Convert on the
        // main page, Ok on the Options page.
        if (focusedButton) Clicked(*focusedButton);
        else if (OptionsShown) Button5Click();
        else if (View.IsEnabled(Control::Button1)) Button1Click();
        return true;
    case Key::Other:
        return false;
    }
    return false;
}

// Another source file or set: a repair armed for the old one is dropped, the preview follows.
void MainWindowLogic::SourceChanged() {
    if (!RepairApplies(SourcePath())) RepairArmed.reset();
    RefreshPreview();
}

void MainWindowLogic::TextChanged(Control field) {
    if (field == Control::FilenameEdit1) {
        FilenameEdit1Change();
        SourceChanged();
    } else if (field == Control::FilenameEdit2) ApplyConvertRule();
    else if (field == Control::Edit1) ComboBox1Change();
}

void MainWindowLogic::TextEdited(Control field) {
    if (field == Control::FilenameEdit2) FilenameEdit2Change();
}

// A check box's handler runs only when its state changes, also from the program.
void MainWindowLogic::Toggled(Control box) {
    if (box == Control::CheckBox2) return CheckBox2Click();
    if (box == Control::CheckBox3) ApplyConvertRule();
    ComboBox1Change();
}

void MainWindowLogic::Chosen(Control list) {
    if (list == Control::ComboBox1) {
        ComboBox1Change();
        SourceChanged();
    } else if (list == Control::ComboBox2) ComboBox2Change();
    else if (list == Control::ComboBox3) ComboBox3Change();
}

void MainWindowLogic::Clicked(Control control) {
    switch (control) {
    case Control::Button1: return Button1Click();
    case Control::Button2: return Button2Click();
    case Control::Button3: return Button3Click();
    case Control::Button4: return Button4Click();
    case Control::Button5: return Button5Click();
    case Control::Button6: return Button6Click();
    case Control::Button7: return Button7Click();
    case Control::Button8: return Button8Click();
    case Control::Label1: return Label1Click();
    default: return;
    }
}

void MainWindowLogic::DoubleClicked(Control control) {
    if (control == Control::FilenameEdit1) FilenameEdit1DblClick();
}

}  // namespace vkt
