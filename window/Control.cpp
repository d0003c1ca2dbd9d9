/*
 * Translates controls to their names and back through one table indexed by enumerator value, and
 * pairs fields and lists with their labels.
 */
#include "window/Control.h"

#include <array>

namespace vkt {
namespace {

// The order must match the enumerators of Control: FilenameEdit1 has value 3 and stands at index
// 3. One name too many fails to compile, but one too few leaves an empty name at the end.
constexpr std::array<std::string_view, kControlCount> kNames = {
    "Panel1",    "Label5",    "Label6",    "FilenameEdit1", "Button6",   "ComboBox1", "CheckBox2", "CheckBox1",
    "Bevel1",    "Label4",    "Label2",    "FilenameEdit2", "Button8",   "ComboBox2", "CheckBox3", "CheckBox4",
    "ProgressBar1", "Button3", "Button4",  "Button1",       "Button2",   "Panel2",    "Label8",    "ComboBox3",
    "Label9",    "Edit1",     "CheckBox5", "CheckBox7",     "Label1",    "Bevel3",    "Button5",   "Button7",
};

}  // namespace

std::string_view ControlName(Control control) { return kNames[static_cast<std::size_t>(control)]; }

// The comparison is exact, including case.
std::optional<Control> ControlNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Control>(i);
    }
    return std::nullopt;
}

std::optional<Control> LabelOf(Control control) {
    switch (control) {
    case Control::FilenameEdit1: return Control::Label5;
    case Control::ComboBox1: return Control::Label6;
    case Control::FilenameEdit2: return Control::Label4;
    case Control::ComboBox2: return Control::Label2;
    case Control::ComboBox3: return Control::Label8;
    case Control::Edit1: return Control::Label9;
    default: return std::nullopt;
    }
}

}  // namespace vkt
