#include "ui/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "ui/DefaultCharValidator.h"
#include "ui/LinkLabel.h"

// The window's icon is compiled into this library; a static library's resources are
// registered by hand. Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterWindowResources() { Q_INIT_RESOURCE(vkt); }

namespace vkt {
namespace {

QString Local(const std::string& text) { return QString::fromLocal8Bit(text); }
std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

// One local file, else nothing: text, links and several files are refused.
std::optional<std::string> DroppedFileName(const QMimeData* mime) {
    if (!mime || mime->urls().size() != 1 || !mime->urls().front().isLocalFile()) return std::nullopt;
    return Bytes(mime->urls().front().toLocalFile());
}

Key KeyOf(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_F1: return Key::F1;
    case Qt::Key_F3: return Key::F3;
    case Qt::Key_F5: return Key::F5;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    default: return Key::Other;
    }
}

}  // namespace

TForm1::TForm1(FileSystem& files, UserInteraction& interaction, const ProgramFolders& folders)
    : Logic(*this, files, interaction, Work, folders) {
    RegisterWindowResources();
    CreateControls();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    Logic.FormCreate();
}

// A look-up still running is waited for, and its result dropped, before the logic it is for goes.
TForm1::~TForm1() {
    Work.Stop();
    qApp->removeEventFilter(this);
    if (CursorBusy) QApplication::restoreOverrideCursor();
}

QComboBox* TForm1::List(Control list) const { return qobject_cast<QComboBox*>(Widget(list)); }

QCheckBox* TForm1::Box(Control box) const { return qobject_cast<QCheckBox*>(Widget(box)); }

std::optional<Control> TForm1::ControlOf(const QObject* widget) const {
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        if (Controls[i] == widget) return static_cast<Control>(i);
    }
    return std::nullopt;
}

std::string TForm1::Text(Control control) const {
    if (const QComboBox* list = List(control)) return Bytes(list->currentText());
    return Bytes(Widget(control)->property("text").toString());
}

void TForm1::SetText(Control control, const std::string& text) {
    if (control == Control::Edit1) Edit1Limit->AllowProgramText(Local(text));
    Widget(control)->setProperty("text", Local(text));
}

void TForm1::CaptionsSet() {
    FitCaptions();
    NameControls();
}

// A screen reader speaks a field's or a list's name: its label's caption, also after a
// language change (a list would otherwise be named by its current entry).
void TForm1::NameControls() {
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const auto label = LabelOf(static_cast<Control>(i));
        if (!label) continue;
        auto* caption = qobject_cast<QLabel*>(Widget(*label));
        caption->setBuddy(Controls[i]);
        Controls[i]->setAccessibleName(caption->text().trimmed());
    }
}

// Labels and check boxes grow with their caption up to the next control of their row.
void TForm1::FitCaptions() {
    for (const ControlLayout& row : kFormLayout) {
        if (row.Kind != ControlKind::Label && row.Kind != ControlKind::Link && row.Kind != ControlKind::CheckBox) continue;
        QWidget* control = Widget(row.Id);
        control->resize(FittedWidth(row.Id, control->sizeHint().width(), control->width()), control->height());
    }
}

bool TForm1::IsChecked(Control box) const { return Box(box)->isChecked(); }

void TForm1::SetChecked(Control box, bool checked) { Box(box)->setChecked(checked); }

void TForm1::SetItems(Control list, const std::vector<std::string>& items) {
    List(list)->clear();
    for (const auto& item : items) List(list)->addItem(Local(item));
}

long TForm1::Selection(Control list) const { return List(list)->currentIndex(); }

void TForm1::Select(Control list, long index) {
    QComboBox* box = List(list);
    box->setCurrentIndex(index >= 0 && index < box->count() ? static_cast<int>(index) : -1);
}

bool TForm1::IsEnabled(Control control) const { return Widget(control)->isEnabled(); }

void TForm1::SetEnabled(Control control, bool enabled) { Widget(control)->setEnabled(enabled); }

// The focus the program moves shows its frame, as after Tab, also when a click led to it: the
// user sees which button Enter presses.
void TForm1::SetFocus(Control control) {
    setAttribute(Qt::WA_KeyboardFocusChange);
    Widget(control)->setFocus();
}

// The covered page is hidden, so that it cannot be reached by Tab, access keys or Enter.
void TForm1::ShowPage(Page page) {
    QWidget* front = Widget(PanelOf(page));
    QWidget* covered = Widget(PanelOf(page == Page::Main ? Page::Options : Page::Main));
    front->show();
    front->raise();
    covered->hide();
}

std::string TForm1::Caption() const { return Bytes(windowTitle()); }

void TForm1::SetCaption(const std::string& caption) {
    setWindowTitle(Local(caption));
    repaint();  // no events are handled while a conversion runs
}

void TForm1::SetBusyCursor(bool busy) {
    if (busy == CursorBusy) return;
    CursorBusy = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void TForm1::SetProgressRange(int steps) { qobject_cast<QProgressBar*>(Widget(Control::ProgressBar1))->setRange(0, steps); }

void TForm1::SetProgress(int position) {
    auto* bar = qobject_cast<QProgressBar*>(Widget(Control::ProgressBar1));
    bar->setValue(position);
    bar->repaint();  // no events are handled while a conversion runs
}

// Qt's own texts (OK, Cancel, Retry, the file dialogs) follow a language file named after its
// language ("de.lng") when Qt has translations for it, and the system's language otherwise.
void TForm1::InterfaceLanguageChanged(const std::optional<std::string>& languageFile) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const auto loadFor = [&](const QLocale& locale) {
        return QtOwnTexts.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    };
    QCoreApplication::removeTranslator(&QtOwnTexts);
    const QString code = languageFile ? QFileInfo(Local(*languageFile)).completeBaseName() : QString();
    const QLocale language(code);
    const bool named = languageFile && language.language() != QLocale::C && loadFor(language);
    if (named || loadFor(QLocale::system())) QCoreApplication::installTranslator(&QtOwnTexts);
}

// The control's context menu is its actions; a tab in the text sets off the key, as QMenu
// shows it. A field keeps its own editing items, the actions below them.
void TForm1::SetMenuItem(Control control, MenuAction action, const std::string& text) {
    QAction*& item = MenuActions[action];
    if (!item) {
        QWidget* widget = Widget(control);
        item = new QAction(widget);
        widget->addAction(item);
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            if (field->contextMenuPolicy() != Qt::CustomContextMenu) {
                field->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(field, &QWidget::customContextMenuRequested, this, [field](const QPoint& at) {
                    QMenu* menu = field->createStandardContextMenu();
                    menu->addSeparator();
                    menu->addActions(field->actions());
                    menu->setAttribute(Qt::WA_DeleteOnClose);
                    menu->popup(field->mapToGlobal(at));
                });
            }
        } else {
            widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        }
        connect(item, &QAction::triggered, this, [this, action] { Logic.MenuActionChosen(action); });
    }
    item->setText(Local(text));
}

// Escaped inside <pre>, the text is shown as it stands, never read as markup.
void TForm1::SetToolTip(Control control, const std::string& text) {
    const QString shown = Local(text);
    Widget(control)->setToolTip(shown.isEmpty() ? QString()
                                                : QStringLiteral("<pre>") + shown.toHtmlEscaped() + QStringLiteral("</pre>"));
}

// A drop on the destination field goes there, anywhere else on the window into the source
// field. Anything but one local file is refused, also by the two fields, which would otherwise
// insert a drag's text; a field's own drag of its selected text stays with the field.
bool TForm1::DragEvent(QObject* watched, QEvent* event) {
    const bool ours =
        watched == this || watched == Widget(Control::FilenameEdit1) || watched == Widget(Control::FilenameEdit2);
    if (!ours) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->source() == watched) return false;
    const auto name = DroppedFileName(drop->mimeData());
    const bool accepted = name && Logic.AcceptsDrop();
    if (accepted) drop->acceptProposedAction();
    else drop->ignore();
    if (accepted && event->type() == QEvent::Drop) {
        Logic.FileDropped(ControlOf(watched), *name);
    }
    return true;
}

// A key press goes to the focused control first and then up to its parents; the window
// handles it once, before the focused control.
bool TForm1::KeyPress(QObject* watched, QKeyEvent* key) {
    QWidget* focused = QApplication::focusWidget();
    const QObject* first = focused ? static_cast<QObject*>(focused) : this;
    if (watched != first || (watched != this && !isAncestorOf(static_cast<QWidget*>(watched)))) return false;
    const bool modified = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    std::optional<Control> focusedButton;
    if (qobject_cast<QPushButton*>(focused)) focusedButton = ControlOf(focused);
    return Logic.KeyDown(KeyOf(key), modified, focusedButton);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (DragEvent(watched, event)) return true;
        break;
    case QEvent::KeyPress:
        return KeyPress(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonDblClick:
        if (watched == Widget(Control::FilenameEdit1)) Logic.DoubleClicked(Control::FilenameEdit1);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    Logic.FormClose();
    event->accept();
}

}  // namespace vkt
