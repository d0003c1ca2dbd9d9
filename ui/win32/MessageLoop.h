// The program's message loop: every key press for the window goes to the window first, then
// to the dialog manager (Tab, arrows, access keys), then to the focused control.
#pragma once

#include "ui/win32/Win32Form.h"

namespace vkt {

// Runs until the program is asked to end; returns the exit status it was given.
int RunMessageLoop(Win32Form& form);

}  // namespace vkt
