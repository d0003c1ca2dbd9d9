/*
 * Offers each message to the form, then to the dialog manager, and dispatches only what neither
 * used up.
 */
#include "ui/win32/MessageLoop.h"

namespace vkt {

int RunMessageLoop(Win32Form& form) {
    MSG message{};
    // WM_QUIT gives 0 and an error -1; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.PreviewKey(message)) continue;
        if (form.Handle() && IsDialogMessageW(form.Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace vkt
