// The Win32 view of the one window: the main page with the conversion, the Options page with
// the language, the default character and the two options. Both pages' controls are children
// of the window itself; a page is shown by showing its controls and hiding the other page's.
// It builds the controls, shows what the window's logic (MainWindowLogic) sets and reports
// the user's actions to it.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "io/FileSystem.h"
#include "window/MainWindowLogic.h"
#include "window/MainWindowView.h"
#include "ui/win32/Win32BackgroundWork.h"
#include "window/UserInteraction.h"

namespace vkt {

// The pixels per inch the layout table's places and font are made for.
inline constexpr UINT kLayoutDpi = 96;

class Win32Form final : public MainWindowView {
public:
    // The program folder ends in its backslash; it holds the code tables, the language files,
    // the settings file and the help page. The window is created hidden and centred, and
    // start-up (FormCreate) has run when the constructor returns.
    Win32Form(HINSTANCE instance, FileSystem& files, UserInteraction& interaction, const std::string& programDir);
    ~Win32Form() override;
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    HWND Handle() const { return Window; }
    // The pixels per inch the window is laid out for: its monitor's.
    UINT WindowDpi() const { return Dpi; }
    bool IsSettingsChanged() const { return Logic.IsSettingsChanged(); }
    // A file named when the program was started goes into the source field, as typing it would.
    void OpenFileFromCommandLine(const std::string& name) { Logic.OpenFileFromCommandLine(name); }
    // Shows the window with the focus on the first control of the tab order.
    void Show(int showCommand);
    // A key press for the window, before the focused control sees it (the message loop calls
    // this). True when the key is used up.
    bool PreviewKey(const MSG& message);

    // MainWindowView.
    std::string Text(Control control) const override;
    void SetText(Control control, const std::string& text) override;
    void CaptionsSet() override;
    bool IsChecked(Control box) const override;
    void SetChecked(Control box, bool checked) override;
    void SetItems(Control list, const std::vector<std::string>& items) override;
    long Selection(Control list) const override;
    void Select(Control list, long index) override;
    bool IsEnabled(Control control) const override;
    void SetEnabled(Control control, bool enabled) override;
    void SetFocus(Control control) override;
    void ShowPage(Page page) override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    void SetBusyCursor(bool busy) override;
    void SetProgressRange(int steps) override;
    void SetProgress(int position) override;
    void SetMenuItem(Control control, MenuAction action, const std::string& text) override;
    void SetToolTip(Control control, const std::string& text) override;
    void InterfaceLanguageChanged(const std::optional<std::string>& languageFile) override;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR form);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleField(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
    void Command(int id, int notification);
    void ListNotification(Control list, int notification);
    void FilesDropped(HDROP drop);
    HBRUSH ColourStatic(HDC dc, HWND control);
    bool SetCursorShape(HWND over);
    bool Edit1Accepts(HWND field, UINT message, WPARAM wParam) const;
    void ShowContextMenu(HWND over, LPARAM where);

    // Win32FormControls.cpp: the controls at their places.
    void CreateWindowAndControls(HINSTANCE instance);
    void CreateControls();
    void PlaceControls();
    void SizeWindow();
    void MakeFonts();
    void DpiChanged(UINT dpi, const RECT& suggested);
    int Scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(Dpi), static_cast<int>(kLayoutDpi)); }
    void SetFonts();
    void CreateToolTips();
    void FitCaptions();
    void FitDroppedWidth(Control list);

    HWND Item(Control control) const { return Controls[static_cast<std::size_t>(control)]; }
    static std::wstring WindowText(HWND window);
    static std::wstring ListEntry(HWND list, LRESULT index);  // empty for an index outside the list
    std::optional<Control> ControlOf(HWND child) const;

    Win32BackgroundWork Work;  // before Logic, which hands it the source's look-ups
    MainWindowLogic Logic;
    HWND Window = nullptr;
    std::array<HWND, kControlCount> Controls{};
    std::array<long, kControlCount> ReportedSelection{};  // a list's selection as the logic knows it
    std::array<bool, kControlCount> ChoiceConfirmed{};     // a choice from the open list was just reported
    HFONT Font = nullptr;
    HFONT LinkFont = nullptr;
    HFONT PreviewFont = nullptr;  // even width, for the lines of a file
    std::vector<HFONT> RetiredFonts;  // replaced at a change of DPI, still set on controls
    UINT Dpi = kLayoutDpi;  // the window's pixels per inch
    HWND ToolTips = nullptr;
    struct MenuItem {
        Control Where;
        std::wstring Text;
    };
    std::map<MenuAction, MenuItem> MenuItems;
    HWND FocusBeforeDeactivation = nullptr;
    bool Building = true;        // no events are reported while the controls are made
    bool ProgramSetsText = false;  // a text change now is the program's, not the user's
    bool CursorBusy = false;
};

}  // namespace vkt
