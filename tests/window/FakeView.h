// A window with no toolkit: its controls start empty and enabled, as a view builds them (what
// they show at start-up is the logic's); it keeps each control's state, reports the program's
// changes to the logic by the view's rules, and offers the user's actions as a test would
// perform them.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "window/MainWindowLogic.h"
#include "window/MainWindowView.h"

namespace vkt::test {

class FakeView : public MainWindowView {
public:
    struct ControlState {
        std::string Text;
        bool Checked = false;
        bool Enabled = true;
        std::vector<std::string> Items;
        long Selection = -1;
        std::string ToolTip;
    };
    struct MenuItem {
        Control Where;
        std::string Text;
    };

    void Attach(MainWindowLogic& logic) { logic_ = &logic; }

    // MainWindowView.
    std::string Text(Control control) const override;
    void SetText(Control control, const std::string& text) override;
    void CaptionsSet() override { ++CaptionSets; }
    bool IsChecked(Control box) const override { return State(box).Checked; }
    void SetChecked(Control box, bool checked) override;
    void SetItems(Control list, const std::vector<std::string>& items) override { State(list).Items = items; }
    long Selection(Control list) const override { return State(list).Selection; }
    void Select(Control list, long index) override;
    bool IsEnabled(Control control) const override { return State(control).Enabled; }
    void SetEnabled(Control control, bool enabled) override { State(control).Enabled = enabled; }
    void SetFocus(Control control) override { Focus = control; }
    void ShowPage(Page page) override { Front = page; }
    std::string Caption() const override { return WindowCaption; }
    void SetCaption(const std::string& caption) override { WindowCaption = caption; }
    void SetBusyCursor(bool busy) override { Busy = busy; }
    void SetProgressRange(int steps) override { ProgressRange = steps; }
    void SetProgress(int position) override { Progress = position; }
    void SetMenuItem(Control control, MenuAction action, const std::string& text) override {
        MenuItems[action] = {control, text};
    }
    void SetToolTip(Control control, const std::string& text) override { State(control).ToolTip = text; }
    void InterfaceLanguageChanged(const std::optional<std::string>& languageFile) override {
        LanguageFiles.push_back(languageFile);
    }

    // The user's actions.
    void Type(Control field, const std::string& text);  // replaces the field's text
    void Click(Control control);                         // a check box, a button or the link
    void Choose(Control list, long index);
    bool Press(Key key, bool withShiftCtrlOrAlt = false);  // with the focus where it is

    ControlState& State(Control control) { return controls_[static_cast<std::size_t>(control)]; }
    const ControlState& State(Control control) const { return controls_[static_cast<std::size_t>(control)]; }

    std::optional<Control> Focus;
    Page Front = Page::Main;
    std::string WindowCaption;
    bool Busy = false;
    int ProgressRange = 0;
    int Progress = 0;
    int CaptionSets = 0;
    std::vector<std::optional<std::string>> LanguageFiles;
    std::map<MenuAction, MenuItem> MenuItems;

private:
    MainWindowLogic* logic_ = nullptr;
    std::array<ControlState, kControlCount> controls_{};
};

}  // namespace vkt::test
