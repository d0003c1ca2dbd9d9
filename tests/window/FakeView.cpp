#include "FakeView.h"

namespace vkt::test {
namespace {
bool IsList(Control c) { return c == Control::ComboBox1 || c == Control::ComboBox2 || c == Control::ComboBox3; }
bool IsBox(Control c) {
    return c == Control::CheckBox1 || c == Control::CheckBox2 || c == Control::CheckBox3 || c == Control::CheckBox4 ||
           c == Control::CheckBox5 || c == Control::CheckBox7;
}
}  // namespace

// The layout's initial states: ticked backup and non-unicode boxes, "?" in the default-character
// field, Convert disabled.
FakeView::FakeView() {
    State(Control::CheckBox2).Checked = true;
    State(Control::CheckBox5).Checked = true;
    State(Control::Edit1).Text = std::string(1, '?');  // not = "?": GCC 12 warns falsely (-Wrestrict) there
    State(Control::Button1).Enabled = false;
}

std::string FakeView::Text(Control control) const {
    const ControlState& state = State(control);
    if (!IsList(control)) return state.Text;
    const bool selected = state.Selection >= 0 && state.Selection < static_cast<long>(state.Items.size());
    return selected ? state.Items[static_cast<std::size_t>(state.Selection)] : std::string{};
}

void FakeView::SetText(Control control, const std::string& text) {
    if (State(control).Text == text) return;
    State(control).Text = text;
    if (logic_) logic_->TextChanged(control);
}

void FakeView::SetChecked(Control box, bool checked) {
    if (State(box).Checked == checked) return;
    State(box).Checked = checked;
    if (logic_) logic_->Toggled(box);
}

void FakeView::Select(Control list, long index) {
    const bool inside = index >= 0 && index < static_cast<long>(State(list).Items.size());
    State(list).Selection = inside ? index : -1;
}

void FakeView::Type(Control field, const std::string& text) {
    Focus = field;
    if (State(field).Text == text) return;
    SetText(field, text);
    logic_->TextEdited(field);
}

void FakeView::Click(Control control) {
    if (!State(control).Enabled) return;
    Focus = control;
    if (IsBox(control)) SetChecked(control, !State(control).Checked);
    else logic_->Clicked(control);
}

void FakeView::Choose(Control list, long index) {
    Focus = list;
    Select(list, index);
    logic_->Chosen(list);
}

bool FakeView::Press(Key key, bool withShiftCtrlOrAlt) {
    const bool button = Focus && ControlName(*Focus).starts_with("Button");
    return logic_->KeyDown(key, withShiftCtrlOrAlt, button ? Focus : std::nullopt);
}

}  // namespace vkt::test
