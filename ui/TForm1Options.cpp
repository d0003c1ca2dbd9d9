// The Options page: opening it, Ok, Cancel, the language list and the home page link.
#include "DefaultCharValidator.h"
#include "MessageTexts.h"
#include "TForm1.h"

namespace vkt {
namespace {
// The maker's home page; its path is fixed, the host is ours to set.
constexpr const char* kHomePageUrl = "http://vkt.example.org/soft/vkt/";
}  // namespace

void TForm1::Button3Click() {
    setWindowTitle(windowTitle() + QStringLiteral(" - Options"));
    Panel2->show();
    Panel2->raise();
    Panel1->hide();
    Button5->setFocus();
    SavedLanguageIndex = ComboBox3->currentIndex();
    SavedDefaultChar = Edit1->text().left(1);
    SavedNonUnicode = CheckBox5->isChecked();
    SavedPrompt = CheckBox7->isChecked();
    OptionsShown = true;
}

void TForm1::ShowMainPage() {
    OptionsShown = false;
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    Panel1->show();
    Panel1->raise();
    Panel2->hide();
}

void TForm1::Button5Click() {
    ShowMainPage();
    if (Edit1->text().isEmpty()) SetEdit1Text(QStringLiteral("?"));
    DefaultChar = DefaultCharOf(Edit1->text());
    if (Button1->isEnabled()) Button1->setFocus();
}

void TForm1::Button7Click() {
    ShowMainPage();
    if (Button1->isEnabled()) Button1->setFocus();
    // The texts follow the restored selection, so that Cancel leaves no other language on screen.
    const bool languageChanged = ComboBox3->currentIndex() != SavedLanguageIndex;
    ComboBox3->setCurrentIndex(SavedLanguageIndex);
    if (languageChanged) {
        if (SavedLanguageIndex > 0) ApplySelectedLanguage();
        else ApplyLanguage(std::nullopt);
    }
    SetEdit1Text(SavedDefaultChar);
    CheckBox5->setChecked(SavedNonUnicode);
    CheckBox7->setChecked(SavedPrompt);
}

void TForm1::ComboBox3Change() {
    if (ComboBox3->currentIndex() > 0) ApplySelectedLanguage();
    else ApplyLanguage(std::nullopt);
    ComboBox1Change();
}

void TForm1::Label1Click() { Interaction.OpenDocument(kHomePageUrl); }

}  // namespace vkt
