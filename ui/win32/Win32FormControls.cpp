// The window and the controls of both pages as the layout table places them, in its tab order,
// with the window's font.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "ui/win32/ControlIds.h"
#include "window/FormLayout.h"
#include "io/WideText.h"
#include "ui/win32/Win32Form.h"

namespace vkt {
namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTabStop = kChild | WS_TABSTOP;
constexpr DWORD kLabel = kChild | SS_NOPREFIX;  // captions are data: "&" is shown as it is
constexpr DWORD kField = kTabStop | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kList = kTabStop | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kCheckBox = kTabStop | BS_AUTOCHECKBOX | BS_MULTILINE;
constexpr DWORD kButton = kTabStop | BS_PUSHBUTTON;
constexpr DWORD kBevel = kChild | SS_ETCHEDHORZ;
constexpr int kListDropHeight = 200;  // the open list below a drop-down list

// A drop-down list's closed height is its selection field's item height plus its frame.
constexpr int kListFrame = 6;

struct ChildClass {
    const wchar_t* Name;
    DWORD Style;
};

// The Win32 control of each kind; the default button of the main page is the window's at first.
ChildClass ClassOf(const ControlLayout& row) {
    switch (row.Kind) {
    case ControlKind::Label: return {WC_STATICW, kLabel};
    case ControlKind::Link: return {WC_STATICW, kLabel | SS_NOTIFY | SS_CENTERIMAGE};
    case ControlKind::Field: return {WC_EDITW, kField};
    case ControlKind::List: return {WC_COMBOBOXW, kList};
    case ControlKind::CheckBox: return {WC_BUTTONW, kCheckBox};
    case ControlKind::Button:
        return {WC_BUTTONW, row.Id == DefaultButtonOf(Page::Main) ? kTabStop | BS_DEFPUSHBUTTON : kButton};
    case ControlKind::Bevel: return {WC_STATICW, kBevel};
    case ControlKind::ProgressBar: return {PROGRESS_CLASSW, kChild};
    case ControlKind::Panel: break;
    }
    return {nullptr, 0};
}

void CentreOnScreen(HWND window) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The system's message font in the face it names, at the given height: its faces cover the
// scripts of the language files, which the old bitmap fonts do not.
HFONT MakeWindowFont(int pixels, bool underlined) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW font{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) font = metrics.lfMessageFont;
    else wcscpy_s(font.lfFaceName, L"MS Shell Dlg");
    font.lfHeight = -pixels;
    font.lfWidth = 0;
    font.lfUnderline = underlined ? TRUE : FALSE;
    return CreateFontIndirectW(&font);
}

HFONT MakePreviewFont(int pixels) {
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(font.lfFaceName, L"Courier New");
    return CreateFontIndirectW(&font);
}

// The window's pixels per inch: its monitor's, where the system tells each window's (Windows 10
// and later), else the screen's.
UINT DpiOf(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
        const FARPROC found = GetProcAddress(user32, "GetDpiForWindow");
        if (const auto dpiFor = reinterpret_cast<DpiForWindow>(reinterpret_cast<void (*)()>(found))) {
            if (const UINT dpi = dpiFor(window)) return dpi;
        }
    }
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!windowClass.hIcon) windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

void Win32Form::CreateWindowAndControls(HINSTANCE instance) {
    RegisterWindowClass(instance, &Win32Form::WindowProcedure);
    CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"vkt", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    kClientWidth, kClientHeight, nullptr, nullptr, instance, this);
    if (!Window) return;
    Dpi = DpiOf(Window);
    MakeFonts();
    SizeWindow();
    CreateControls();
    PlaceControls();
    SetFonts();
    CreateToolTips();
    // Typing is limited to one character; a text the program sets is taken whole.
    SendMessageW(Item(Control::Edit1), EM_SETLIMITTEXT, 1, 0);
    for (const ControlLayout& row : kFormLayout) {
        if (row.Kind == ControlKind::Field) {
            SetWindowSubclass(Item(row.Id), &Win32Form::FieldProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
        }
    }
    DragAcceptFiles(Window, TRUE);
    CentreOnScreen(Window);
}

// Created in the table's order, which is the tab order: each label comes right before the
// control it names, as a screen reader looks for it. The pages are the window itself: the
// Options page's controls start hidden, so that neither Tab, access keys nor Enter reach them.
void Win32Form::CreateControls() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Window, GWLP_HINSTANCE));
    for (const ControlLayout& row : kFormLayout) {
        const ChildClass kind = ClassOf(row);
        if (!kind.Name) continue;
        const DWORD style = row.OnPage == Page::Main ? kind.Style : kind.Style & ~static_cast<DWORD>(WS_VISIBLE);
        Controls[static_cast<std::size_t>(row.Id)] =
            CreateWindowExW(0, kind.Name, L"", style, 0, 0, 0, 0, Window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(row.Id))), instance, nullptr);
    }
}

// The layout's places are for 96 pixels per inch; the window's DPI scales them.
void Win32Form::PlaceControls() {
    for (const ControlLayout& row : kFormLayout) {
        HWND control = Item(row.Id);
        if (!control) continue;
        const int height = row.Kind == ControlKind::List ? kListDropHeight : row.At.Height;
        SetWindowPos(control, nullptr, Scaled(row.At.Left), Scaled(row.At.Top), Scaled(row.At.Width), Scaled(height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The client area is the layout's, scaled; the window keeps its top left corner.
void Win32Form::SizeWindow() {
    RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, WS_EX_CONTROLPARENT);
    SetWindowPos(Window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's fonts at its DPI; those they replace are deleted once nothing uses them.
void Win32Form::MakeFonts() {
    for (HFONT* font : {&Font, &LinkFont, &PreviewFont}) {
        if (*font) RetiredFonts.push_back(*font);
    }
    Font = MakeWindowFont(Scaled(kFontPixels), false);
    LinkFont = MakeWindowFont(Scaled(kFontPixels), true);
    PreviewFont = MakePreviewFont(Scaled(kFontPixels + 1));
}

// Moved to a monitor of another DPI: the controls, their fonts and the window are made anew for
// it, the window where the system suggests.
void Win32Form::DpiChanged(UINT dpi, const RECT& suggested) {
    Dpi = dpi;
    MakeFonts();
    SetWindowPos(Window, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SizeWindow();
    PlaceControls();
    SetFonts();
    if (ToolTips) SendMessageW(ToolTips, WM_SETFONT, reinterpret_cast<WPARAM>(PreviewFont), FALSE);
    FitCaptions();
    for (const Control list : {Control::ComboBox1, Control::ComboBox2, Control::ComboBox3}) FitDroppedWidth(list);
    for (HFONT font : RetiredFonts) DeleteObject(font);
    RetiredFonts.clear();
    RedrawWindow(Window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The preview of the source's lines in a font of even width, as wide as the screen allows.
void Win32Form::CreateToolTips() {
    ToolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Window, GWLP_HINSTANCE)), nullptr);
    if (!ToolTips) return;
    SendMessageW(ToolTips, WM_SETFONT, reinterpret_cast<WPARAM>(PreviewFont), FALSE);
    SendMessageW(ToolTips, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
    SendMessageW(ToolTips, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

// The font on every control (the link's underlined), and the lists' heights: closed, each list
// is as high as the layout says (the language list's entries are 16 pixels high).
void Win32Form::SetFonts() {
    for (const ControlLayout& row : kFormLayout) {
        HWND control = Item(row.Id);
        if (!control) continue;
        const HFONT font = row.Kind == ControlKind::Link ? LinkFont : Font;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (row.Kind == ControlKind::List) {
            SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Scaled(row.At.Height - kListFrame));
        }
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    SendMessageW(Item(Control::ComboBox3), CB_SETITEMHEIGHT, 0, Scaled(16));
}

// Labels and check boxes grow with their caption up to the next control of their row.
void Win32Form::FitCaptions() {
    HDC dc = GetDC(Window);
    const HGDIOBJ previous = SelectObject(dc, Font);
    const int boxWidth = GetSystemMetrics(SM_CXMENUCHECK) + 6;
    for (const ControlLayout& row : kFormLayout) {
        const bool isBox = row.Kind == ControlKind::CheckBox;
        if (!isBox && row.Kind != ControlKind::Label && row.Kind != ControlKind::Link) continue;
        HWND control = Item(row.Id);
        RECT place{};
        GetWindowRect(control, &place);
        const std::wstring text = WindowText(control);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        const int wanted = static_cast<int>(extent.cx) + (isBox ? boxWidth : 0);
        // The layout's rule works in its own pixels; a caption's last pixel is never cut.
        const int dpi = static_cast<int>(Dpi);
        const int layoutDpi = static_cast<int>(kLayoutDpi);
        const int wantedInLayout = (wanted * layoutDpi + dpi - 1) / dpi;
        const int current = MulDiv(static_cast<int>(place.right - place.left), layoutDpi, dpi);
        const int width = Scaled(FittedWidth(row.Id, wantedInLayout, current));
        // Not the old picture moved along: the caption is drawn anew, whole.
        SetWindowPos(control, nullptr, 0, 0, width, static_cast<int>(place.bottom - place.top),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    SelectObject(dc, previous);
    ReleaseDC(Window, dc);
}

// The open list is as wide as its widest entry, within the screen, and never narrower than
// the control.
void Win32Form::FitDroppedWidth(Control list) {
    HWND item = Item(list);
    HDC dc = GetDC(item);
    const HGDIOBJ previous = SelectObject(dc, Font);
    int widest = 0;
    const LRESULT count = SendMessageW(item, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const std::wstring entry = ListEntry(item, i);
        SIZE extent{};
        GetTextExtentPoint32W(dc, entry.c_str(), static_cast<int>(entry.size()), &extent);
        widest = std::max(widest, static_cast<int>(extent.cx));
    }
    SelectObject(dc, previous);
    ReleaseDC(item, dc);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT place{};
    GetWindowRect(item, &place);
    const int margins = GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE) + 4;
    const int width = std::min(widest + margins, static_cast<int>(work.right - work.left));
    SendMessageW(item, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max(width, static_cast<int>(place.right - place.left))), 0);
}

}  // namespace vkt
