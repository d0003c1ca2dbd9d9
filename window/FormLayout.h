// The window's layout, the same on every toolkit: the client area's size and, for each control,
// its kind, its page and its place in pixels. The rows stand in tab order, page by page; each
// label stands right before the field or list it names, as a screen reader finds it. A view
// builds its controls from this table and nothing else; what they show at start-up is the
// logic's to set.
#pragma once

#include <array>

#include "window/Control.h"

namespace vkt {

enum class Page { Main, Options };

enum class ControlKind {
    Panel,        // a page's background, as large as the client area
    Label,        // a caption
    Link,         // a caption that opens a page when clicked
    Field,        // a one-line text field
    List,         // a drop-down list to choose from, not to type into
    CheckBox,
    Button,       // a push button
    Bevel,        // a horizontal line
    ProgressBar,
};

struct Place {
    int Left;
    int Top;
    int Width;
    int Height;  // a list's height when it is closed
};

struct ControlLayout {
    Control Id;
    ControlKind Kind;
    Page OnPage;
    Place At;
};

inline constexpr int kClientWidth = 392;
inline constexpr int kClientHeight = 191;
// The height of the window's font, in pixels, that the places are made for (8 points at 96
// pixels per inch).
inline constexpr int kFontPixels = 11;

namespace layout_rows {
using enum Control;
using enum ControlKind;

// A line holds a label and the control it names, or controls that belong together.
inline constexpr std::array<ControlLayout, kControlCount> kRows = {{
    {Panel1, Panel, Page::Main, {0, 0, kClientWidth, kClientHeight}},
    {Label6, Label, Page::Main, {210, 10, 65, 13}}, {ComboBox1, List, Page::Main, {210, 24, 170, 21}},
    {CheckBox2, CheckBox, Page::Main, {10, 50, 164, 17}},
    {Label2, Label, Page::Main, {210, 80, 65, 13}}, {ComboBox2, List, Page::Main, {210, 95, 170, 21}},
    {CheckBox3, CheckBox, Page::Main, {10, 120, 97, 17}},
    {ProgressBar1, ProgressBar, Page::Main, {10, 144, 370, 10}},
    {Button3, Button, Page::Main, {10, 160, 88, 25}}, {Button4, Button, Page::Main, {98, 160, 88, 25}},
    {Button1, Button, Page::Main, {196, 160, 88, 25}}, {Button2, Button, Page::Main, {294, 160, 88, 25}},
    {CheckBox1, CheckBox, Page::Main, {210, 50, 97, 17}}, {CheckBox4, CheckBox, Page::Main, {210, 120, 97, 17}},
    {Label5, Label, Page::Main, {10, 10, 82, 13}}, {FilenameEdit1, Field, Page::Main, {8, 24, 169, 20}},
    {Button6, Button, Page::Main, {179, 23, 25, 23}},
    {Label4, Label, Page::Main, {10, 80, 104, 13}}, {FilenameEdit2, Field, Page::Main, {8, 96, 169, 20}},
    {Button8, Button, Page::Main, {179, 95, 25, 23}},
    {Bevel1, Bevel, Page::Main, {10, 75, 370, 2}},

    {Panel2, Panel, Page::Options, {0, 0, kClientWidth, kClientHeight}},
    {Button5, Button, Page::Options, {196, 160, 88, 25}}, {Button7, Button, Page::Options, {294, 160, 88, 25}},
    {Label9, Label, Page::Options, {10, 46, 85, 13}}, {Edit1, Field, Page::Options, {152, 42, 81, 21}},
    {Label8, Label, Page::Options, {10, 14, 92, 13}}, {ComboBox3, List, Page::Options, {152, 10, 231, 22}},
    {CheckBox5, CheckBox, Page::Options, {10, 66, 297, 33}},
    {CheckBox7, CheckBox, Page::Options, {10, 90, 297, 37}},
    {Label1, Link, Page::Options, {10, 127, 147, 13}},
    {Bevel3, Bevel, Page::Options, {10, 149, 370, 2}},
}};

}  // namespace layout_rows

inline constexpr const std::array<ControlLayout, kControlCount>& kFormLayout = layout_rows::kRows;

// The row of a control.
constexpr const ControlLayout& LayoutOf(Control control) {
    for (const ControlLayout& row : kFormLayout) {
        if (row.Id == control) return row;
    }
    return kFormLayout.front();  // not reached: every control has its row (checked below)
}

constexpr bool EachControlHasOneRow() {
    for (int c = 0; c < kControlCount; ++c) {
        int rows = 0;
        for (const ControlLayout& row : kFormLayout) rows += static_cast<int>(row.Id) == c ? 1 : 0;
        if (rows != 1) return false;
    }
    return true;
}
static_assert(EachControlHasOneRow(), "each control has one row in the layout");

constexpr ControlKind KindOf(Control control) { return LayoutOf(control).Kind; }
constexpr Page PageOf(Control control) { return LayoutOf(control).OnPage; }

// The background control of a page.
constexpr Control PanelOf(Page page) { return page == Page::Main ? Control::Panel1 : Control::Panel2; }

// The button that Enter presses on a page when no button has the focus.
constexpr Control DefaultButtonOf(Page page) { return page == Page::Main ? Control::Button1 : Control::Button5; }

// Whether Tab stops at controls of this kind (a disabled or hidden control is passed over).
constexpr bool TakesFocus(ControlKind kind) {
    return kind == ControlKind::Field || kind == ControlKind::List || kind == ControlKind::CheckBox ||
           kind == ControlKind::Button;
}

// The width of a label, link or check box whose caption needs `wanted` pixels: it grows with
// its caption (a language's captions can be longer, a toolkit's font wider than the layout's),
// never shrinks below `current`, and stops 2 pixels before the next control to its right on
// its row and page, or before the client area's edge.
int FittedWidth(Control control, int wanted, int current);

// The control that has the focus when a page is first shown.
constexpr Control FirstInTabOrder(Page page) {
    for (const ControlLayout& row : kFormLayout) {
        if (row.OnPage == page && TakesFocus(row.Kind)) return row.Id;
    }
    return PanelOf(page);
}

}  // namespace vkt
