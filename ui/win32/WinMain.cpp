// The program entry of the Windows window: vkt.exe [FILE].
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "io/FileSystem.h"
#include "ui/win32/MessageLoop.h"
#include "io/WideText.h"
#include "ui/win32/Win32Form.h"
#include "ui/win32/Win32UserInteraction.h"

// Builds the file system, the interaction and then the form that is given both, so that the form
// is destroyed before them. The message loop's result becomes the exit code.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    auto files = vkt::MakeSystemFileSystem();
    vkt::Win32UserInteraction interaction;
    vkt::Win32Form form(instance, *files, interaction, vkt::RunningProgramFolder());
    if (!form.Handle()) return 1;
    interaction.SetOwner(form.Handle());
    // "vkt FILE", as Explorer's "Open with" starts it.
    int count = 0;
    if (wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        // arguments[0] is the program itself, so a count of 2 means one file was named; further
        // arguments are ignored.
        if (count > 1) form.OpenFileFromCommandLine(vkt::Utf8FromWide(arguments[1]));
        LocalFree(arguments);
    }
    form.Show(showCommand);
    return vkt::RunMessageLoop(form);
}
