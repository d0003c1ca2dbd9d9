// The layout table that both views build their controls from.
#include <gtest/gtest.h>

#include <algorithm>

#include "window/FormLayout.h"

namespace vkt {
namespace {

std::ptrdiff_t RowOf(Control control) {
    return std::find_if(kFormLayout.begin(), kFormLayout.end(), [&](const auto& row) { return row.Id == control; }) -
           kFormLayout.begin();
}

// A screen reader names a field or a list by the label right before it in the tab order.
TEST(FormLayoutTest, EachLabelStandsRightBeforeTheControlItNames) {
    for (const ControlLayout& row : kFormLayout) {
        const auto label = LabelOf(row.Id);
        if (!label) continue;
        EXPECT_EQ(KindOf(*label), ControlKind::Label) << ControlName(row.Id);
        EXPECT_EQ(RowOf(*label) + 1, RowOf(row.Id)) << ControlName(row.Id);
    }
}

// A view puts a page's controls on its panel, so the panel comes first; every control lies
// inside the client area, on the page of its panel.
TEST(FormLayoutTest, EachPageStartsWithItsPanelAndHoldsItsControls) {
    Page page = Page::Main;
    for (std::size_t i = 0; i < kFormLayout.size(); ++i) {
        const ControlLayout& row = kFormLayout[i];
        SCOPED_TRACE(ControlName(row.Id));
        if (row.Kind == ControlKind::Panel) {
            page = row.OnPage;
            EXPECT_EQ(row.Id, PanelOf(page));
            EXPECT_TRUE(i == 0 || kFormLayout[i - 1].OnPage != page);
        }
        EXPECT_EQ(row.OnPage, page);
        EXPECT_GE(row.At.Left, 0);
        EXPECT_GE(row.At.Top, 0);
        EXPECT_LE(row.At.Left + row.At.Width, kClientWidth);
        EXPECT_LE(row.At.Top + row.At.Height, kClientHeight);
    }
}

TEST(FormLayoutTest, ACaptionGrowsUpToTheNextControlOfItsRowAndNeverShrinks) {
    struct Case {
        Control Fitted;
        int Wanted;
        int Current;
        int Width;
    };
    const Case cases[] = {
        {Control::Label8, 60, 92, 92},     // a shorter caption keeps the width
        {Control::Label8, 120, 92, 120},   // a longer one grows
        {Control::Label8, 300, 92, 140},   // up to the language list (left 152)
        {Control::Label5, 300, 82, 198},   // up to the source set's label (left 210), not to the field below
        {Control::CheckBox2, 300, 164, 198},  // up to the keep-set box (left 210)
        {Control::CheckBox5, 500, 297, 380},  // alone in its row: up to the client area's edge
        {Control::Label6, 500, 65, 180},   // a label at the right: the client area's edge too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FittedWidth(c.Fitted, c.Wanted, c.Current), c.Width) << ControlName(c.Fitted) << " " << c.Wanted;
    }
}

TEST(FormLayoutTest, TheFocusStartsOnTheSourceSetAndEnterPressesConvertOrOk) {
    EXPECT_EQ(FirstInTabOrder(Page::Main), Control::ComboBox1);
    EXPECT_EQ(FirstInTabOrder(Page::Options), Control::Button5);
    EXPECT_EQ(DefaultButtonOf(Page::Main), Control::Button1);
    EXPECT_EQ(DefaultButtonOf(Page::Options), Control::Button5);
    EXPECT_EQ(PageOf(Control::Edit1), Page::Options);
}

}  // namespace
}  // namespace vkt
