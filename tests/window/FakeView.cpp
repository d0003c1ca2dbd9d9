/*
 * Keeps the controls' state in memory and reports changes to the attached logic. Setters report
 * only a real change, and stay silent while no logic is attached. User actions set the focus,
 * reuse those setters and then call the logic directly, so Attach has to come first.
 */
#include "tests/window/FakeView.h"

namespace vkt::test {

std::string FakeView::Text(Control control) const {
    const ControlState& state = State(control);
    if (KindOf(control) != ControlKind::List) return state.Text;
    const bool selected = state.Selection >= 0 && state.Selection < static_cast<long>(state.Items.size());
    return selected ? state.Items[static_cast<std::size_t>(state.Selection)] : std::string{};
}

void FakeView::SetText(Control control, const std::string& text) {
    if (State(control).Text == text) return;
    // Stored before the report, so the logic reads the new text, and setting the same text again
    // from there ends at once.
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
    // An index outside the items, such as 3 in a list of three, clears the selection.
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
    if (KindOf(control) == ControlKind::CheckBox) SetChecked(control, !State(control).Checked);
    else logic_->Clicked(control);
}

void FakeView::Choose(Control list, long index) {
    Focus = list;
    Select(list, index);
    logic_->Chosen(list);
}

bool FakeView::Press(Key key, bool withShiftCtrlOrAlt) {
    const bool button = Focus && KindOf(*Focus) == ControlKind::Button;
    // The logic gets the focused control only when it is a button.
    return logic_->KeyDown(key, withShiftCtrlOrAlt, button ? Focus : std::nullopt);
}

}  // namespace vkt::test
