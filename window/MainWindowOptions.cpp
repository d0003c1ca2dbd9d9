// The Options page: opening it, Ok, Cancel, the language list and the home page link.
#include "window/DefaultChar.h"
#include "window/MainWindowLogic.h"
#include "conversion/MessageTexts.h"
#include "data/SettingsFile.h"

namespace vkt {
namespace {
// The maker's home page; its path is fixed, the host is ours to set.
constexpr const char* kHomePageUrl = "http://vkt.example.org/soft/vkt/";
}  // namespace

void MainWindowLogic::Button3Click() {
    View.SetCaption(View.Caption() + " - Options");
    View.ShowPage(Page::Options);
    View.SetFocus(Control::Button5);
    SavedLanguageIndex = View.Selection(Control::ComboBox3);
    SavedDefaultChar = FirstCharacter(View.Text(Control::Edit1));
    SavedNonUnicode = View.IsChecked(Control::CheckBox5);
    SavedPrompt = View.IsChecked(Control::CheckBox7);
    OptionsShown = true;
}

void MainWindowLogic::ShowMainPage() {
    OptionsShown = false;
    View.SetCaption(kProgramTitle);
    View.ShowPage(Page::Main);
}

void MainWindowLogic::Button5Click() {
    ShowMainPage();
    if (View.Text(Control::Edit1).empty()) View.SetText(Control::Edit1, "?");
    DefaultChar = DefaultCharOf(View.Text(Control::Edit1));
    if (View.IsEnabled(Control::Button1)) View.SetFocus(Control::Button1);
}

void MainWindowLogic::Button7Click() {
    ShowMainPage();
    if (View.IsEnabled(Control::Button1)) View.SetFocus(Control::Button1);
    // The texts follow the restored selection, so that Cancel leaves no other language on screen.
    const bool languageChanged = View.Selection(Control::ComboBox3) != SavedLanguageIndex;
    View.Select(Control::ComboBox3, SavedLanguageIndex);
    if (languageChanged) {
        if (SavedLanguageIndex > 0) ApplySelectedLanguage();
        else ApplyLanguage(std::nullopt);
    }
    View.SetText(Control::Edit1, SavedDefaultChar);
    View.SetChecked(Control::CheckBox5, SavedNonUnicode);
    View.SetChecked(Control::CheckBox7, SavedPrompt);
}

void MainWindowLogic::ComboBox3Change() {
    if (View.Selection(Control::ComboBox3) > 0) ApplySelectedLanguage();
    else ApplyLanguage(std::nullopt);
    ComboBox1Change();
}

void MainWindowLogic::Label1Click() { Interaction.OpenDocument(kHomePageUrl); }

}  // namespace vkt
