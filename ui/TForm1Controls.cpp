// The controls of both pages at their places, their tab order, and the signals that run
// the handlers.
#include <QApplication>
#include <QMouseEvent>

#include "DefaultCharValidator.h"
#include "LinkLabel.h"
#include "TForm1.h"

namespace vkt {
namespace {

constexpr int kClientWidth = 392;
constexpr int kClientHeight = 191;

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel* MakeLabel(QWidget* page, const char* name, int left, int top, int width, int height) {
    auto* label = Place(new QLabel(page), name, left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame* MakeBevel(QWidget* page, const char* name, int left, int top, int width) {
    // A horizontal line along the top edge of its box.
    auto* bevel = Place(new QFrame(page), name, left, top, width, 2);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

QComboBox* MakeList(QWidget* page, const char* name, int left, int top, int width, int height) {
    auto* list = Place(new QComboBox(page), name, left, top, width, height);
    list->setEditable(false);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

}  // namespace

void TForm1::CreateControls() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    setFont(font);
    setWindowIcon(QIcon(QStringLiteral(":/vkt/vkt.png")));
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("vkt"));
    // The Options page first, so that the main page lies in front of it.
    CreateOptionsPage();
    CreateMainPage();
    for (const auto& caption : kBuiltInCaptions) {
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(caption.Control))) {
            control->setProperty("text", QString::fromLocal8Bit(caption.English));
        }
    }
    Label4->setText(QString::fromLatin1(kLabel4StartCaption));
    FitCaptions();
    SetTabOrder();
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        Controls[i] = findChild<QWidget*>(QString::fromLatin1(ControlName(static_cast<Control>(i))));
    }
    NameControls();
    ConnectHandlers();
}

void TForm1::CreateMainPage() {
    Panel1 = Place(new QWidget(this), "Panel1", 0, 0, kClientWidth, kClientHeight);
    Panel1->setAutoFillBackground(true);
    Label5 = MakeLabel(Panel1, "Label5", 10, 10, 82, 13);
    Label6 = MakeLabel(Panel1, "Label6", 210, 10, 65, 13);
    FilenameEdit1 = Place(new QLineEdit(Panel1), "FilenameEdit1", 8, 24, 169, 20);
    Button6 = Place(new QPushButton(QStringLiteral("..."), Panel1), "Button6", 179, 23, 25, 23);
    ComboBox1 = MakeList(Panel1, "ComboBox1", 210, 24, 170, 21);
    CheckBox2 = Place(new QCheckBox(Panel1), "CheckBox2", 10, 50, 164, 17);
    CheckBox2->setChecked(true);
    CheckBox1 = Place(new QCheckBox(Panel1), "CheckBox1", 210, 50, 97, 17);
    Bevel1 = MakeBevel(Panel1, "Bevel1", 10, 75, 370);
    Label4 = MakeLabel(Panel1, "Label4", 10, 80, 104, 13);
    Label2 = MakeLabel(Panel1, "Label2", 210, 80, 65, 13);
    FilenameEdit2 = Place(new QLineEdit(Panel1), "FilenameEdit2", 8, 96, 169, 20);
    Button8 = Place(new QPushButton(QStringLiteral("..."), Panel1), "Button8", 179, 95, 25, 23);
    ComboBox2 = MakeList(Panel1, "ComboBox2", 210, 95, 170, 21);
    CheckBox3 = Place(new QCheckBox(Panel1), "CheckBox3", 10, 120, 97, 17);
    CheckBox4 = Place(new QCheckBox(Panel1), "CheckBox4", 210, 120, 97, 17);
    ProgressBar1 = Place(new QProgressBar(Panel1), "ProgressBar1", 10, 144, 370, 10);
    ProgressBar1->setRange(0, 1000);  // thousandths
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button3 = Place(new QPushButton(Panel1), "Button3", 10, 160, 88, 25);
    Button4 = Place(new QPushButton(Panel1), "Button4", 98, 160, 88, 25);
    Button1 = Place(new QPushButton(Panel1), "Button1", 196, 160, 88, 25);
    Button1->setEnabled(false);
    Button2 = Place(new QPushButton(Panel1), "Button2", 294, 160, 88, 25);
}

void TForm1::CreateOptionsPage() {
    Panel2 = Place(new QWidget(this), "Panel2", 0, 0, kClientWidth, kClientHeight);
    Panel2->setAutoFillBackground(true);
    Label8 = MakeLabel(Panel2, "Label8", 10, 14, 92, 13);
    ComboBox3 = MakeList(Panel2, "ComboBox3", 152, 10, 231, 22);
    Label9 = MakeLabel(Panel2, "Label9", 10, 46, 85, 13);
    Edit1 = Place(new QLineEdit(QStringLiteral("?"), Panel2), "Edit1", 152, 42, 81, 21);
    Edit1Limit = new DefaultCharValidator(Edit1);
    Edit1Limit->AllowProgramText(Edit1->text());
    Edit1->setValidator(Edit1Limit);
    CheckBox5 = Place(new QCheckBox(Panel2), "CheckBox5", 10, 66, 297, 33);
    CheckBox5->setChecked(true);
    CheckBox7 = Place(new QCheckBox(Panel2), "CheckBox7", 10, 90, 297, 37);
    Label1 = Place(new LinkLabel(Panel2), "Label1", 10, 127, 147, 13);
    Bevel3 = MakeBevel(Panel2, "Bevel3", 10, 149, 370);
    Button5 = Place(new QPushButton(Panel2), "Button5", 196, 160, 88, 25);
    Button7 = Place(new QPushButton(Panel2), "Button7", 294, 160, 88, 25);
    // The covered page cannot be reached by Tab, access keys or Enter.
    Panel2->hide();
}

void TForm1::SetTabOrder() {
    const QWidget* mainOrder[] = {ComboBox1, CheckBox2,    ComboBox2, CheckBox3, ProgressBar1,
                                  Button3,   Button4,      Button1,   Button2,   CheckBox1,
                                  CheckBox4, FilenameEdit1, Button6,  FilenameEdit2, Button8};
    for (std::size_t i = 0; i + 1 < std::size(mainOrder); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(mainOrder[i]), const_cast<QWidget*>(mainOrder[i + 1]));
    }
    ProgressBar1->setFocusPolicy(Qt::NoFocus);
    const QWidget* optionsOrder[] = {Button5, Button7, Edit1, ComboBox3, CheckBox5, CheckBox7};
    for (std::size_t i = 0; i + 1 < std::size(optionsOrder); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(optionsOrder[i]), const_cast<QWidget*>(optionsOrder[i + 1]));
    }
}

// The view reports every change and action to the logic; Qt keeps the rules the logic relies
// on: QCheckBox::toggled and QLineEdit::textChanged fire only on a real change (also from the
// program), QComboBox::activated for the user's choice only.
void TForm1::ConnectHandlers() {
    for (const Control box : {Control::CheckBox1, Control::CheckBox2, Control::CheckBox3, Control::CheckBox4,
                              Control::CheckBox5, Control::CheckBox7}) {
        connect(Box(box), &QCheckBox::toggled, this, [this, box] { Logic.Toggled(box); });
    }
    for (const Control field : {Control::FilenameEdit1, Control::FilenameEdit2, Control::Edit1}) {
        auto* edit = qobject_cast<QLineEdit*>(Widget(field));
        connect(edit, &QLineEdit::textChanged, this, [this, field] { Logic.TextChanged(field); });
        connect(edit, &QLineEdit::textEdited, this, [this, field] { Logic.TextEdited(field); });
    }
    for (const Control list : {Control::ComboBox1, Control::ComboBox2, Control::ComboBox3}) {
        connect(List(list), &QComboBox::activated, this, [this, list] { Logic.Chosen(list); });
    }
    for (const Control button : {Control::Button1, Control::Button2, Control::Button3, Control::Button4,
                                 Control::Button5, Control::Button6, Control::Button7, Control::Button8}) {
        connect(qobject_cast<QPushButton*>(Widget(button)), &QPushButton::clicked, this,
                [this, button] { Logic.Clicked(button); });
    }
    connect(Label1, &LinkLabel::clicked, this, [this] { Logic.Clicked(Control::Label1); });

    // The window sees key presses, the source field's double-click and drops first; one
    // filter on the application, so that each event is handled once.
    qApp->installEventFilter(this);
}

}  // namespace vkt
