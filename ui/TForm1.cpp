#include "TForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>

#include "CharSet.h"
#include "DefaultCharValidator.h"
#include "DestinationName.h"
#include "FileNames.h"
#include "LanguageFile.h"
#include "LinkLabel.h"
#include "MessageTexts.h"
#include "RunConversion.h"
#include "SettingsFile.h"
#include "SourceDetection.h"

// The window's icon is compiled into this library; a static library's resources are
// registered by hand. Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterWindowResources() { Q_INIT_RESOURCE(vkt); }

namespace vkt {
namespace {

QString Local(const std::string& text) { return QString::fromLocal8Bit(text); }

std::optional<QString> DroppedFileName(const QMimeData* mime) {
    if (!mime || mime->urls().size() != 1 || !mime->urls().front().isLocalFile()) return std::nullopt;
    return mime->urls().front().toLocalFile();
}

void SelectIndex(QComboBox* list, long index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? static_cast<int>(index) : -1);
}

}  // namespace

TForm1::TForm1(FileSystem& files, UserInteraction& interaction, std::string programDir)
    : Files(files), Interaction(interaction), ProgramDir(std::move(programDir)) {
    RegisterWindowResources();
    CreateControls();
    SourceDetection_ = new SourceDetection({this, FilenameEdit1, ComboBox1}, Files, ProgramDir,
                                           {[this](const std::string& text) { ShowMessage(text); },
                                            [this] { ComboBox1Change(); }});
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    FormCreate();
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    if (CursorBusy) QApplication::restoreOverrideCursor();
}

void TForm1::FormCreate() {
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    OptionsShown = false;
    FillCatalogue();
    DefaultChar = '?';
    BuiltInTextsShown = true;
    FollowLanguageInQtTexts(std::nullopt);
    LoadSettings();
    if (ComboBox3->currentIndex() > 0) ApplySelectedLanguage();
    ApplyDestinationRule();
    SettingsChanged = false;
    // The title of the plain message boxes; the window's own captions are never extended by it.
    Interaction.SetApplicationTitle(kProgramTitle);
}

void TForm1::FillCatalogue() {
    Catalogue_ = BuildCatalogue(Files, ProgramDir);
    if (Catalogue_.NoCodeTables()) {
        Interaction.ShowMessage(NoCodeTablesMessage(Texts_.Messages, ProgramDir));
        Ending = true;
        Interaction.EndProgram();
    }
    for (const auto& entry : Catalogue_.CharSets) {
        ComboBox1->addItem(Local(entry));
        ComboBox2->addItem(Local(entry));
    }
    for (const auto& entry : Catalogue_.Languages) ComboBox3->addItem(Local(entry));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    ComboBox3->setCurrentIndex(0);
}

// Applying a value runs the control's own handling, as a user's change would.
bool TForm1::LoadSettings() {
    const LoadedSettings loaded = LoadSettingsFile(Files, ProgramDir);
    if (loaded.Status != SettingsLoad::Loaded) return false;
    const Settings& s = loaded.Values;
    CheckBox2->setChecked(s.SaveBak);
    CheckBox3->setChecked(s.DefFileName);
    CheckBox1->setChecked(s.DefSrcCharset);
    CheckBox4->setChecked(s.DefDestCharSet);
    CheckBox5->setChecked(s.NonUnicode);
    CheckBox7->setChecked(s.Prompt);
    // A set's stored name, while it is listed, wins over its stored position.
    const auto& sets = Catalogue_.CharSets;
    if (CheckBox1->isChecked()) SelectIndex(ComboBox1, CharSetIndexFor(s.SrcCharSetName, sets).value_or(s.SrcCharSet));
    if (CheckBox4->isChecked()) SelectIndex(ComboBox2, CharSetIndexFor(s.DestCharSetName, sets).value_or(s.DestCharSet));
    // The field shows the character in effect, which is in effect from the start, not only
    // after Ok.
    SetEdit1Text(ShownDefaultChar(Local(s.DefChar)));
    DefaultChar = DefaultCharOf(Edit1->text());
    FilenameEdit2->setText(Local(s.DefDest));
    ComboBox3->setCurrentIndex(static_cast<int>(LanguageIndexFor(s.LangFile, Catalogue_.Languages)));
    return true;
}

bool TForm1::SaveSettings() {
    Settings s;
    s.SaveBak = CheckBox2->isChecked();
    s.DefFileName = CheckBox3->isChecked();
    s.DefSrcCharset = CheckBox1->isChecked();
    s.DefDestCharSet = CheckBox4->isChecked();
    s.NonUnicode = CheckBox5->isChecked();
    s.Prompt = CheckBox7->isChecked();
    s.SrcCharSet = ComboBox1->currentIndex();
    s.DestCharSet = ComboBox2->currentIndex();
    s.DefChar = StoredDefaultChar(Text(Edit1));
    s.DefDest = Text(FilenameEdit2);
    s.LangFile = EntryFileName(Text(ComboBox3));
    s.SrcCharSetName = CharSetName(Text(ComboBox1));
    s.DestCharSetName = CharSetName(Text(ComboBox2));
    return SaveSettingsFile(Files, ProgramDir, s);
}

// Qt's own texts (OK, Cancel, Retry, the file dialogs) follow a language file named after its
// language ("de.lng") when Qt has translations for it, and the system's language otherwise.
void TForm1::FollowLanguageInQtTexts(const std::optional<std::string>& path) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const auto loadFor = [&](const QLocale& locale) {
        return QtOwnTexts.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    };
    QCoreApplication::removeTranslator(&QtOwnTexts);
    const QString code = path ? QFileInfo(Local(*path)).completeBaseName() : QString();
    const QLocale language(code);
    const bool named = path && language.language() != QLocale::C && loadFor(language);
    if (named || loadFor(QLocale::system())) QCoreApplication::installTranslator(&QtOwnTexts);
}

void TForm1::ApplyLanguage(const std::optional<std::string>& path) {
    FollowLanguageInQtTexts(path);
    if (!path) {
        if (BuiltInTextsShown) return;
        SetBusyCursorShown(true);
        Texts_ = BuiltInInterfaceTexts();
        ShowTexts();
        BuiltInTextsShown = true;
        SetBusyCursorShown(false);
        return;
    }
    const auto texts = ReadLanguageFile(Files, *path);
    if (!texts) return;
    SetBusyCursorShown(true);
    if (!texts->empty()) {
        ApplyLanguageTexts(*texts, Texts_);
        ShowTexts();
        BuiltInTextsShown = false;
    }
    SetBusyCursorShown(false);
}

void TForm1::ShowTexts() {
    for (std::size_t i = 0; i < kCaptionCount; ++i) {
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(kBuiltInCaptions[i].Control))) {
            control->setProperty("text", Local(Texts_.Captions[i]));
        }
    }
    FitCaptions();
}

// Labels and check boxes grow with their caption up to the next control of their row: the
// captions of a language may be longer, and the toolkit's font is not the one the sizes
// were made for.
void TForm1::FitCaptions() {
    const auto fit = [](QWidget* control) {
        int edge = control->parentWidget()->width() - 2;
        for (const QWidget* other : control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool sameRow = other->y() < control->y() + control->height() && control->y() < other->y() + other->height();
            if (other != control && sameRow && other->x() > control->x()) edge = std::min(edge, other->x() - 2);
        }
        control->resize(std::min(std::max(control->sizeHint().width(), control->width()), edge - control->x()),
                        control->height());
    };
    for (QLabel* label : findChildren<QLabel*>()) fit(label);
    for (QCheckBox* box : findChildren<QCheckBox*>()) fit(box);
}

void TForm1::ApplySelectedLanguage() { ApplyLanguage(ProgramDir + EntryFileName(Text(ComboBox3))); }

void TForm1::ApplyDestinationRule() {
    const bool enabled = !CheckBox2->isChecked();
    FilenameEdit2->setEnabled(enabled);
    Button8->setEnabled(enabled);
    CheckBox3->setEnabled(enabled);
}

// Convert is enabled exactly when there is a source name and somewhere for the output: a
// destination name, or the source itself with the backup box. It runs after every change of
// either name, however it came, and of the backup box.
void TForm1::ApplyConvertRule() {
    Button1->setEnabled(!FilenameEdit1->text().isEmpty() &&
                        (!FilenameEdit2->text().isEmpty() || CheckBox2->isChecked()));
}

void TForm1::FilenameEdit1Change() {
    const bool keepDestination = CheckBox3->isChecked() || CheckBox2->isChecked();
    if (!keepDestination) {
        if (FilenameEdit1->text().isEmpty()) FilenameEdit2->clear();
        else ProposeDestinationName();
    }
    ApplyConvertRule();
}

void TForm1::FilenameEdit1DblClick() { ProposeDestinationName(); }

// A destination typed or chosen by the user: a name that is to be kept as the default marks
// the settings.
void TForm1::FilenameEdit2Change() {
    if (CheckBox3->isChecked()) ComboBox1Change();
}

void TForm1::ProposeDestinationName() {
    if (CheckBox3->isChecked() || CheckBox2->isChecked()) return;
    const auto proposal = ProposedDestinationName(Text(FilenameEdit1), Text(ComboBox2));
    if (proposal) FilenameEdit2->setText(Local(*proposal));
}

void TForm1::ComboBox1Change() { SettingsChanged = true; }

void TForm1::ComboBox2Change() {
    ProposeDestinationName();
    ComboBox1Change();
}

void TForm1::CheckBox2Click() {
    ApplyDestinationRule();
    if (CheckBox2->isChecked()) ApplyConvertRule();
    else FilenameEdit1Change();
    ComboBox1Change();
}

void TForm1::Button1Click() {
    if (!FilenameEdit1->text().isEmpty()) FilenameEdit1->setText(Local(StripQuotes(Text(FilenameEdit1))));
    if (!FilenameEdit2->text().isEmpty()) FilenameEdit2->setText(Local(StripQuotes(Text(FilenameEdit2))));
    ConversionRequest request;
    request.SourceName = Text(FilenameEdit1);
    request.DestinationName = Text(FilenameEdit2);
    request.SourceCharSet = Text(ComboBox1);
    request.DestinationCharSet = Text(ComboBox2);
    request.SaveOriginal = CheckBox2->isChecked();
    request.PromptWhenComplete = CheckBox7->isChecked();
    ConversionSettings settings;
    settings.Maps = {ProgramDir, DefaultChar, CheckBox5->isChecked()};
    RunConversion(request, settings, Maps, {Files, *this, Texts_.Messages});
}

void TForm1::Button2Click() {
    if (SettingsChanged) SaveSettings();
    Ending = true;
    Interaction.EndProgram();
}

void TForm1::EndWithoutSaving() {
    Ending = true;
    Interaction.EndProgram();
}

void TForm1::Button4Click() { Interaction.OpenDocument(ProgramDir + "vkt.html"); }

void TForm1::Button6Click() {
    if (const auto chosen = Interaction.ChooseFileToOpen(OpenDialogStart(Text(FilenameEdit1), Files.CurrentDirectory()))) {
        FilenameEdit1->setText(Local(*chosen));
    }
}

void TForm1::Button8Click() {
    if (const auto chosen = Interaction.ChooseFileToSave(SaveDialogStart(Text(FilenameEdit2), Files.CurrentDirectory()))) {
        FilenameEdit2->setText(Local(*chosen));
        FilenameEdit2Change();
    }
}

bool TForm1::Form1KeyDown(QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Escape:
        if (OptionsShown) Button7Click();
        else EndWithoutSaving();
        return false;
    case Qt::Key_F1:
        Button4Click();
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
        // A focused button is pressed; otherwise the page's default button: Convert on the
        // main page, Ok on the Options page.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused && isAncestorOf(focused)) focused->click();
        else if (OptionsShown) Button5->click();
        else if (Button1->isEnabled()) Button1->click();
        return true;
    }
    default:
        return false;
    }
}

void TForm1::OpenFileFromCommandLine(const std::string& name) {
    if (!Ending && !name.empty()) FilenameEdit1->setText(Local(name));
}

// A file dropped on the destination field goes there; dropped anywhere else on the main
// page it goes into the source field. Each runs the rules that typing the name runs.
void TForm1::FileDropped(QObject* target, const QString& name) {
    if (target == FilenameEdit2) {
        FilenameEdit2->setText(name);
        FilenameEdit2Change();
    } else {
        FilenameEdit1->setText(name);
    }
}

// Only one local file is taken; text, links and several files are refused, also by the two
// fields, which would otherwise insert a drag's text. A field's own drag of its selected text
// stays with the field.
bool TForm1::FormDragEvent(QObject* watched, QEvent* event) {
    const bool ours = watched == this || watched == FilenameEdit1 || watched == FilenameEdit2;
    if (!ours) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->source() == watched) return false;
    const auto name = DroppedFileName(drop->mimeData());
    const bool accepted = name && !OptionsShown;
    if (accepted) drop->acceptProposedAction();
    else drop->ignore();
    if (accepted && event->type() == QEvent::Drop) FileDropped(watched, *name);
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        if (FormDragEvent(watched, event)) return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // A key press goes to the focused control first and then up to its parents; the
        // window handles it once, before the focused control.
        QWidget* focused = QApplication::focusWidget();
        const QObject* first = focused ? static_cast<QObject*>(focused) : this;
        if (watched == first && (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
            return Form1KeyDown(static_cast<QKeyEvent*>(event));
        }
    }
    if (watched == FilenameEdit1 && event->type() == QEvent::MouseButtonDblClick) FilenameEdit1DblClick();
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!Ending && SettingsChanged) SaveSettings();
    Ending = true;
    event->accept();
}

void TForm1::SetEdit1Text(const QString& text) {
    Edit1Limit->AllowProgramText(text);
    Edit1->setText(text);
}

std::string TForm1::Text(const QLineEdit* edit) const { return edit->text().toLocal8Bit().toStdString(); }

std::string TForm1::Text(const QComboBox* list) const { return list->currentText().toLocal8Bit().toStdString(); }

}  // namespace vkt
