// The window and the controls of both pages at their places, in their tab order, with the
// window's font.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "ControlIds.h"
#include "InterfaceTexts.h"
#include "io/WideText.h"
#include "Win32Form.h"

namespace vkt {
namespace {

constexpr int kClientWidth = 392;
constexpr int kClientHeight = 191;
constexpr int kFontPixels = 11;  // 8 points at 96 pixels per inch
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

// The system's message font in the face it names, at the layout's size: its faces cover the
// scripts of the language files, which the old bitmap fonts do not.
HFONT MakeWindowFont(bool underlined) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW font{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) font = metrics.lfMessageFont;
    else wcscpy_s(font.lfFaceName, L"MS Shell Dlg");
    font.lfHeight = -kFontPixels;
    font.lfWidth = 0;
    font.lfUnderline = underlined ? TRUE : FALSE;
    return CreateFontIndirectW(&font);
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
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, WS_EX_CONTROLPARENT);
    CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"vkt", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
    if (!Window) return;
    Font = MakeWindowFont(false);
    LinkFont = MakeWindowFont(true);
    // The main page first and the Options page after it: the tab order follows the order of
    // creation, and the covered page is hidden, so that neither Tab, access keys nor Enter
    // reach it.
    CreateMainPage();
    CreateOptionsPage();
    SetFonts();
    CreateToolTips();
    for (const auto& caption : kBuiltInCaptions) {
        if (const auto control = ControlNamed(caption.Control)) {
            SetWindowTextW(Item(*control), WideFromUtf8(caption.English).c_str());
        }
    }
    SetWindowTextW(Item(Control::Label4), WideFromUtf8(kLabel4StartCaption).c_str());
    SendMessageW(Item(Control::ProgressBar1), PBM_SETRANGE32, 0, 1000);  // thousandths
    SendMessageW(Item(Control::CheckBox2), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(Item(Control::CheckBox5), BM_SETCHECK, BST_CHECKED, 0);
    SetWindowTextW(Item(Control::Edit1), L"?");
    // Typing is limited to one character; a text the program sets is taken whole.
    SendMessageW(Item(Control::Edit1), EM_SETLIMITTEXT, 1, 0);
    EnableWindow(Item(Control::Button1), FALSE);
    for (const Control field : {Control::FilenameEdit1, Control::FilenameEdit2, Control::Edit1}) {
        SetWindowSubclass(Item(field), &Win32Form::FieldProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    FitCaptions();
    DragAcceptFiles(Window, TRUE);
    CentreOnScreen(Window);
}

HWND Win32Form::Make(Control control, const wchar_t* windowClass, DWORD style, int left, int top, int width,
                     int height) {
    HWND child = CreateWindowExW(0, windowClass, L"", style, left, top, width, height, Window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control))),
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Window, GWLP_HINSTANCE)), nullptr);
    Controls[static_cast<std::size_t>(control)] = child;
    return child;
}

// Created in the tab order of the layout; labels, lines and the progress bar take no focus.
// Each label comes right before the control it names: a screen reader names a field or a list
// by the label before it.
void Win32Form::CreateMainPage() {
    Make(Control::Label6, WC_STATICW, kLabel, 210, 10, 65, 13);
    Make(Control::ComboBox1, WC_COMBOBOXW, kList, 210, 24, 170, kListDropHeight);
    Make(Control::CheckBox2, WC_BUTTONW, kCheckBox, 10, 50, 164, 17);
    Make(Control::Label2, WC_STATICW, kLabel, 210, 80, 65, 13);
    Make(Control::ComboBox2, WC_COMBOBOXW, kList, 210, 95, 170, kListDropHeight);
    Make(Control::CheckBox3, WC_BUTTONW, kCheckBox, 10, 120, 97, 17);
    Make(Control::ProgressBar1, PROGRESS_CLASSW, kChild, 10, 144, 370, 10);
    Make(Control::Button3, WC_BUTTONW, kButton, 10, 160, 88, 25);
    Make(Control::Button4, WC_BUTTONW, kButton, 98, 160, 88, 25);
    Make(Control::Button1, WC_BUTTONW, kTabStop | BS_DEFPUSHBUTTON, 196, 160, 88, 25);
    Make(Control::Button2, WC_BUTTONW, kButton, 294, 160, 88, 25);
    Make(Control::CheckBox1, WC_BUTTONW, kCheckBox, 210, 50, 97, 17);
    Make(Control::CheckBox4, WC_BUTTONW, kCheckBox, 210, 120, 97, 17);
    Make(Control::Label5, WC_STATICW, kLabel, 10, 10, 82, 13);
    Make(Control::FilenameEdit1, WC_EDITW, kField, 8, 24, 169, 20);
    SetWindowTextW(Make(Control::Button6, WC_BUTTONW, kButton, 179, 23, 25, 23), L"...");
    Make(Control::Label4, WC_STATICW, kLabel, 10, 80, 104, 13);
    Make(Control::FilenameEdit2, WC_EDITW, kField, 8, 96, 169, 20);
    SetWindowTextW(Make(Control::Button8, WC_BUTTONW, kButton, 179, 95, 25, 23), L"...");
    Make(Control::Bevel1, WC_STATICW, kBevel, 10, 75, 370, 2);
}

void Win32Form::CreateOptionsPage() {
    constexpr DWORD hidden = ~static_cast<DWORD>(WS_VISIBLE);
    Make(Control::Button5, WC_BUTTONW, kButton & hidden, 196, 160, 88, 25);
    Make(Control::Button7, WC_BUTTONW, kButton & hidden, 294, 160, 88, 25);
    Make(Control::Label9, WC_STATICW, kLabel & hidden, 10, 46, 85, 13);
    Make(Control::Edit1, WC_EDITW, kField & hidden, 152, 42, 81, 21);
    Make(Control::Label8, WC_STATICW, kLabel & hidden, 10, 14, 92, 13);
    Make(Control::ComboBox3, WC_COMBOBOXW, kList & hidden, 152, 10, 231, kListDropHeight);
    Make(Control::CheckBox5, WC_BUTTONW, kCheckBox & hidden, 10, 66, 297, 33);
    Make(Control::CheckBox7, WC_BUTTONW, kCheckBox & hidden, 10, 90, 297, 37);
    Make(Control::Label1, WC_STATICW, (kLabel | SS_NOTIFY | SS_CENTERIMAGE) & hidden, 10, 127, 147, 13);
    Make(Control::Bevel3, WC_STATICW, kBevel & hidden, 10, 149, 370, 2);
}

// The preview of the source's lines in a font of even width, as wide as the screen allows.
void Win32Form::CreateToolTips() {
    ToolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Window, GWLP_HINSTANCE)), nullptr);
    if (!ToolTips) return;
    LOGFONTW font{};
    font.lfHeight = -kFontPixels - 1;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(font.lfFaceName, L"Courier New");
    PreviewFont = CreateFontIndirectW(&font);
    SendMessageW(ToolTips, WM_SETFONT, reinterpret_cast<WPARAM>(PreviewFont), FALSE);
    SendMessageW(ToolTips, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
    SendMessageW(ToolTips, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

// The font on every control, and the lists' heights: closed, each list is as high as the
// layout says (the language list's entries are 16 pixels high).
void Win32Form::SetFonts() {
    for (HWND control : Controls) {
        if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    }
    SendMessageW(Item(Control::Label1), WM_SETFONT, reinterpret_cast<WPARAM>(LinkFont), FALSE);
    SendMessageW(Item(Control::ComboBox1), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 21 - kListFrame);
    SendMessageW(Item(Control::ComboBox2), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 21 - kListFrame);
    SendMessageW(Item(Control::ComboBox3), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 22 - kListFrame);
    SendMessageW(Item(Control::ComboBox3), CB_SETITEMHEIGHT, 0, 16);
}

// Labels and check boxes grow with their caption up to the next control of their row: the
// captions of a language may be longer than the layout's.
void Win32Form::FitCaptions() {
    HDC dc = GetDC(Window);
    const HGDIOBJ previous = SelectObject(dc, Font);
    const int boxWidth = GetSystemMetrics(SM_CXMENUCHECK) + 6;
    const auto placeOf = [this](HWND control) {
        RECT place{};
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, Window, reinterpret_cast<POINT*>(&place), 2);
        return place;
    };
    for (const auto& caption : kBuiltInCaptions) {
        const auto control = ControlNamed(caption.Control);
        if (!control) continue;
        wchar_t className[16]{};
        GetClassNameW(Item(*control), className, 16);
        const bool isLabel = _wcsicmp(className, WC_STATICW) == 0;
        const bool isBox = (GetWindowLongW(Item(*control), GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX;
        if (!isLabel && !(_wcsicmp(className, WC_BUTTONW) == 0 && isBox)) continue;
        const RECT place = placeOf(Item(*control));
        int edge = kClientWidth - 2;
        for (HWND other : Controls) {
            if (!other || other == Item(*control)) continue;
            const bool samePage = (GetWindowLongW(other, GWL_STYLE) & WS_VISIBLE) ==
                                  (GetWindowLongW(Item(*control), GWL_STYLE) & WS_VISIBLE);
            const RECT o = placeOf(other);
            const bool sameRow = o.top < place.bottom && place.top < o.bottom;
            if (samePage && sameRow && o.left > place.left) edge = std::min(edge, static_cast<int>(o.left) - 2);
        }
        const std::wstring text = [&] {
            std::wstring t(static_cast<std::size_t>(GetWindowTextLengthW(Item(*control))) + 1, L'\0');
            t.resize(static_cast<std::size_t>(GetWindowTextW(Item(*control), t.data(), static_cast<int>(t.size()))));
            return t;
        }();
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        const int wanted = static_cast<int>(extent.cx) + (isBox ? boxWidth : 0);
        const int width = std::min(std::max(wanted, static_cast<int>(place.right - place.left)),
                                   edge - static_cast<int>(place.left));
        // Not the old picture moved along: the caption is drawn anew, whole.
        SetWindowPos(Item(*control), nullptr, 0, 0, width, place.bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        RedrawWindow(Item(*control), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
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
        const LRESULT length = SendMessageW(item, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length == CB_ERR) continue;
        std::wstring entry(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(item, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
        entry.resize(static_cast<std::size_t>(length));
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
