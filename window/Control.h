// The controls of the window's two pages, by the names they keep on every toolkit.
#pragma once

#include <optional>
#include <string_view>

namespace vkt {

enum class Control {
    // The main page.
    Panel1, Label5, Label6, FilenameEdit1, Button6, ComboBox1, CheckBox2, CheckBox1, Bevel1, Label4, Label2,
    FilenameEdit2, Button8, ComboBox2, CheckBox3, CheckBox4, ProgressBar1, Button3, Button4, Button1, Button2,
    // The Options page.
    Panel2, Label8, ComboBox3, Label9, Edit1, CheckBox5, CheckBox7, Label1, Bevel3, Button5, Button7,
};

inline constexpr int kControlCount = static_cast<int>(Control::Button7) + 1;

// "FilenameEdit1" for Control::FilenameEdit1.
std::string_view ControlName(Control control);
// The control of that name; nullopt for a name that no control has.
std::optional<Control> ControlNamed(std::string_view name);

// The label that names a field or a list, on the screen and to a screen reader; nullopt for
// a control that names itself by its caption (buttons, check boxes, the link) or has no name.
std::optional<Control> LabelOf(Control control);

}  // namespace vkt
