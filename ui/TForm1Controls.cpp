// The controls of both pages as the layout table places them, their tab order, and the signals
// that run the handlers.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "ui/DefaultCharValidator.h"
#include "window/FormLayout.h"
#include "ui/LinkLabel.h"
#include "ui/TForm1.h"

namespace vkt {
namespace {

QWidget* MakeLabel(QWidget* page) {
    auto* label = new QLabel(page);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A horizontal line along the top edge of its box.
QWidget* MakeBevel(QWidget* page) {
    auto* bevel = new QFrame(page);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

QWidget* MakeList(QWidget* page) {
    auto* list = new QComboBox(page);
    list->setEditable(false);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

QWidget* MakeProgressBar(QWidget* page) {
    auto* bar = new QProgressBar(page);
    bar->setTextVisible(false);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

// A page's background fills it, so that the page in front covers the other.
QWidget* MakePanel(QWidget* window) {
    auto* panel = new QWidget(window);
    panel->setAutoFillBackground(true);
    return panel;
}

QWidget* Make(ControlKind kind, QWidget* parent) {
    switch (kind) {
    case ControlKind::Panel: return MakePanel(parent);
    case ControlKind::Label: return MakeLabel(parent);
    case ControlKind::Link: return new LinkLabel(parent);
    case ControlKind::Field: return new QLineEdit(parent);
    case ControlKind::List: return MakeList(parent);
    case ControlKind::CheckBox: return new QCheckBox(parent);
    case ControlKind::Button: return new QPushButton(parent);
    case ControlKind::Bevel: return MakeBevel(parent);
    case ControlKind::ProgressBar: return MakeProgressBar(parent);
    }
    return nullptr;
}

}  // namespace

void TForm1::CreateControls() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    QFont font = QApplication::font();
    font.setPixelSize(kFontPixels);
    setFont(font);
    setWindowIcon(QIcon(QStringLiteral(":/vkt/vkt.png")));
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("vkt"));
    // A page's panel comes first in its rows, the page's controls on it.
    for (const ControlLayout& row : kFormLayout) {
        QWidget* parent = row.Kind == ControlKind::Panel ? this : Widget(PanelOf(row.OnPage));
        QWidget* control = Make(row.Kind, parent);
        control->setObjectName(QString::fromLatin1(ControlName(row.Id)));
        control->setGeometry(row.At.Left, row.At.Top, row.At.Width, row.At.Height);
        Controls[static_cast<std::size_t>(row.Id)] = control;
    }
    // The covered page cannot be reached by Tab, access keys or Enter.
    Widget(PanelOf(Page::Options))->hide();
    auto* edit1 = qobject_cast<QLineEdit*>(Widget(Control::Edit1));
    Edit1Limit = new DefaultCharValidator(edit1);
    edit1->setValidator(Edit1Limit);
    SetTabOrder();
    ConnectHandlers();
}

// Each page's focus chain follows the table's rows.
void TForm1::SetTabOrder() {
    for (const Page page : {Page::Main, Page::Options}) {
        QWidget* previous = nullptr;
        for (const ControlLayout& row : kFormLayout) {
            if (row.OnPage != page || !TakesFocus(row.Kind)) continue;
            if (previous) QWidget::setTabOrder(previous, Widget(row.Id));
            previous = Widget(row.Id);
        }
    }
}

// The view reports every change and action to the logic; Qt keeps the rules the logic relies
// on: QCheckBox::toggled and QLineEdit::textChanged fire only on a real change (also from the
// program), QComboBox::activated for the user's choice only.
void TForm1::ConnectHandlers() {
    for (const ControlLayout& row : kFormLayout) {
        const Control control = row.Id;
        switch (row.Kind) {
        case ControlKind::CheckBox:
            connect(Box(control), &QCheckBox::toggled, this, [this, control] { Logic.Toggled(control); });
            break;
        case ControlKind::Field: {
            auto* edit = qobject_cast<QLineEdit*>(Widget(control));
            connect(edit, &QLineEdit::textChanged, this, [this, control] { Logic.TextChanged(control); });
            connect(edit, &QLineEdit::textEdited, this, [this, control] { Logic.TextEdited(control); });
            break;
        }
        case ControlKind::List:
            connect(List(control), &QComboBox::activated, this, [this, control] { Logic.Chosen(control); });
            break;
        case ControlKind::Button:
            connect(qobject_cast<QPushButton*>(Widget(control)), &QPushButton::clicked, this,
                    [this, control] { Logic.Clicked(control); });
            break;
        case ControlKind::Link:
            connect(qobject_cast<LinkLabel*>(Widget(control)), &LinkLabel::clicked, this,
                    [this, control] { Logic.Clicked(control); });
            break;
        default:
            break;
        }
    }
    // The window sees key presses, the source field's double-click and drops first; one
    // filter on the application, so that each event is handled once.
    qApp->installEventFilter(this);
}

}  // namespace vkt
