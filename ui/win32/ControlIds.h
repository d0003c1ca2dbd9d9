// The child-window identifier of each control of the Win32 window: the window's own code and
// the programs that drive it from outside (the window test) find a control by it.
#pragma once

#include "window/Control.h"

namespace vkt {

inline constexpr int kFirstControlId = 100;

constexpr int ControlId(Control control) { return kFirstControlId + static_cast<int>(control); }

}  // namespace vkt
