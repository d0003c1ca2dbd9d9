#include "ui/win32/Win32Form.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "ui/win32/ControlIds.h"
#include "data/PrintableAscii.h"
#include "io/WideText.h"

namespace vkt {
namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

Key KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_ESCAPE: return Key::Escape;
    case VK_F1: return Key::F1;
    case VK_F3: return Key::F3;
    case VK_F5: return Key::F5;
    case VK_RETURN: return Key::Enter;
    default: return Key::Other;
    }
}

bool IsDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

}  // namespace

Win32Form::Win32Form(HINSTANCE instance, FileSystem& files, UserInteraction& interaction,
                     const std::string& programDir)
    : Logic(*this, files, interaction, Work, programDir) {
    ReportedSelection.fill(-1);
    CreateWindowAndControls(instance);
    Work.SetWindow(Window);
    Building = false;
    if (Window) Logic.FormCreate();
}

// A look-up still running is waited for, and its result dropped, before the logic it is for goes.
Win32Form::~Win32Form() {
    Work.Stop();
    if (Window) DestroyWindow(Window);
    if (Font) DeleteObject(Font);
    if (LinkFont) DeleteObject(LinkFont);
    if (PreviewFont) DeleteObject(PreviewFont);
    for (HFONT font : RetiredFonts) DeleteObject(font);
}

std::wstring Win32Form::WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring Win32Form::ListEntry(HWND list, LRESULT index) {
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return {};
    std::wstring entry(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
    return entry;
}

void Win32Form::Show(int showCommand) {
    ShowWindow(Window, showCommand);
    UpdateWindow(Window);
    ::SetFocus(Item(FirstInTabOrder(Page::Main)));
}

std::optional<Control> Win32Form::ControlOf(HWND child) const {
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        if (Controls[i] && Controls[i] == child) return static_cast<Control>(i);
    }
    return std::nullopt;
}

// MainWindowView ---------------------------------------------------------------------------

std::string Win32Form::Text(Control control) const {
    HWND item = Item(control);
    if (!item) return {};
    if (KindOf(control) == ControlKind::List) {
        const LRESULT index = SendMessageW(item, CB_GETCURSEL, 0, 0);
        return index == CB_ERR ? std::string() : Utf8FromWide(ListEntry(item, index));
    }
    return Utf8FromWide(WindowText(item));
}

// A field reports a change only when its text differs (EN_CHANGE would come for any text);
// the report is the program's, not the user's.
void Win32Form::SetText(Control control, const std::string& text) {
    HWND item = Item(control);
    if (!item) return;
    const std::wstring wide = WideFromUtf8(text);
    if (WindowText(item) == wide) return;
    ProgramSetsText = true;
    SetWindowTextW(item, wide.c_str());
    ProgramSetsText = false;
    // A file name shows its end, the file's own name, however long its folder: the caret goes
    // to the end, which an edit control keeps in view.
    if (KindOf(control) == ControlKind::Field) {
        const auto end = static_cast<WPARAM>(wide.size());
        SendMessageW(item, EM_SETSEL, end, static_cast<LPARAM>(end));
        SendMessageW(item, EM_SCROLLCARET, 0, 0);
    }
}

void Win32Form::CaptionsSet() { FitCaptions(); }

bool Win32Form::IsChecked(Control box) const {
    return Item(box) && SendMessageW(Item(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_SETCHECK notifies no one: a real change is reported here, as a click would be.
void Win32Form::SetChecked(Control box, bool checked) {
    if (!Item(box) || IsChecked(box) == checked) return;
    SendMessageW(Item(box), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!Building) Logic.Toggled(box);
}

void Win32Form::SetItems(Control list, const std::vector<std::string>& items) {
    HWND item = Item(list);
    SendMessageW(item, WM_SETREDRAW, FALSE, 0);
    SendMessageW(item, CB_RESETCONTENT, 0, 0);
    for (const auto& entry : items) {
        SendMessageW(item, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(entry).c_str()));
    }
    SendMessageW(item, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(item, nullptr, TRUE);
    ReportedSelection[static_cast<std::size_t>(list)] = -1;
    FitDroppedWidth(list);
}

long Win32Form::Selection(Control list) const {
    const LRESULT index = SendMessageW(Item(list), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<long>(index);
}

// CB_SETCURSEL notifies no one, as a selection from the program must not.
void Win32Form::Select(Control list, long index) {
    const LRESULT count = SendMessageW(Item(list), CB_GETCOUNT, 0, 0);
    const long chosen = index >= 0 && index < count ? index : -1;
    SendMessageW(Item(list), CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    ReportedSelection[static_cast<std::size_t>(list)] = chosen;
}

bool Win32Form::IsEnabled(Control control) const { return Item(control) && IsWindowEnabled(Item(control)); }

void Win32Form::SetEnabled(Control control, bool enabled) {
    HWND item = Item(control);
    if (!item) return;
    // A control that loses the focus by being disabled hands it on, as a dialog does.
    const bool hadFocus = !enabled && GetFocus() == item;
    EnableWindow(item, enabled ? TRUE : FALSE);
    if (hadFocus) ::SetFocus(GetNextDlgTabItem(Window, item, FALSE));
}

void Win32Form::SetFocus(Control control) {
    if (Item(control)) ::SetFocus(Item(control));
}

// The covered page's controls are hidden, so that neither Tab, access keys nor Enter reach
// them.
void Win32Form::ShowPage(Page page) {
    for (const ControlLayout& row : kFormLayout) {
        if (Item(row.Id)) ShowWindow(Item(row.Id), row.OnPage == page ? SW_SHOWNA : SW_HIDE);
    }
    SendMessageW(Item(DefaultButtonOf(page)), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

std::string Win32Form::Caption() const { return Utf8FromWide(WindowText(Window)); }

void Win32Form::SetCaption(const std::string& caption) {
    SetWindowTextW(Window, WideFromUtf8(caption).c_str());
}

void Win32Form::SetBusyCursor(bool busy) {
    CursorBusy = busy;
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void Win32Form::SetProgressRange(int steps) {
    SendMessageW(Item(Control::ProgressBar1), PBM_SETRANGE32, 0, steps);
}

// No messages are handled while a conversion runs: the bar is painted at once.
void Win32Form::SetProgress(int position) {
    SendMessageW(Item(Control::ProgressBar1), PBM_SETPOS, static_cast<WPARAM>(position), 0);
    UpdateWindow(Item(Control::ProgressBar1));
}

// The items are kept and make up the control's menu when it is asked for.
void Win32Form::SetMenuItem(Control control, MenuAction action, const std::string& text) {
    MenuItems[action] = {control, WideFromUtf8(text)};
}

// A control has a tool while it has a tip; the tip's lines break at each LF.
void Win32Form::SetToolTip(Control control, const std::string& text) {
    if (!ToolTips || !Item(control)) return;
    std::wstring shown;
    for (const wchar_t c : WideFromUtf8(text)) {
        if (c == L'\n') shown += L'\r';
        shown += c;
    }
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Window;
    tool.uId = reinterpret_cast<UINT_PTR>(Item(control));
    SendMessageW(ToolTips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (shown.empty()) return;
    tool.lpszText = shown.data();
    SendMessageW(ToolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

namespace {

// The edit control's own menu (Undo, Cut, Copy, Paste, Delete, Select All) in the system's
// language, as the system's edit control shows it; its items' commands are the messages that
// do them. nullptr where the system has none to lend.
HMENU LoadEditMenu() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    HMENU menu = LoadMenuW(user32, L"EDITMENU");
    return menu ? menu : LoadMenuW(user32, MAKEINTRESOURCEW(1));
}

// The edit items that can act now, the others greyed as the system's own menu has them.
void EnableEditItems(HMENU menu, HWND field) {
    DWORD start = 0, end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selected = start != end;
    const auto enable = [&](UINT command, bool on) {
        EnableMenuItem(menu, command, static_cast<UINT>(MF_BYCOMMAND) | static_cast<UINT>(on ? MF_ENABLED : MF_GRAYED));
    };
    enable(EM_UNDO, SendMessageW(field, EM_CANUNDO, 0, 0) != 0);
    enable(WM_UNDO, SendMessageW(field, EM_CANUNDO, 0, 0) != 0);
    enable(WM_CUT, selected);
    enable(WM_COPY, selected);
    enable(WM_CLEAR, selected);
    enable(WM_PASTE, IsClipboardFormatAvailable(CF_UNICODETEXT) != 0);
    enable(EM_SETSEL, GetWindowTextLengthW(field) > 0);
}

}  // namespace

// The menu of the control under the mouse, or of the focused control for the menu key and
// Shift+F10 (where is -1 then): the control's items, the chosen one reported. A field keeps
// its editing items, the window's below them.
void Win32Form::ShowContextMenu(HWND over, LPARAM where) {
    const auto control = ControlOf(over);
    if (!control) return;
    HMENU editMenu = KindOf(*control) == ControlKind::Field ? LoadEditMenu() : nullptr;
    HMENU menu = editMenu ? GetSubMenu(editMenu, 0) : nullptr;
    if (menu) EnableEditItems(menu, over);
    else menu = CreatePopupMenu();
    std::vector<MenuAction> actions;
    for (const auto& [action, item] : MenuItems) {
        if (item.Where != *control) continue;
        if (actions.empty() && GetMenuItemCount(menu) > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        actions.push_back(action);
        AppendMenuW(menu, MF_STRING, actions.size(), item.Text.c_str());
    }
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == -1) {
        RECT place{};
        GetWindowRect(over, &place);
        at = {place.left, place.bottom};
    }
    const auto chosen = actions.empty() ? 0
                                        : TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                                           at.y, Window, nullptr);
    DestroyMenu(editMenu ? editMenu : menu);
    if (chosen <= 0) return;
    const auto command = static_cast<std::size_t>(chosen);
    if (command <= actions.size()) Logic.MenuActionChosen(actions[command - 1]);
    else if (command == EM_SETSEL) SendMessageW(over, EM_SETSEL, 0, -1);
    else SendMessageW(over, static_cast<UINT>(command), 0, 0);
}

// The system's boxes and dialogs speak the system's language; no language file changes them.
void Win32Form::InterfaceLanguageChanged(const std::optional<std::string>&) {}

// Events -----------------------------------------------------------------------------------

LRESULT CALLBACK Win32Form::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Win32Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->Window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return form ? form->HandleMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0) Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
        if (HBRUSH brush = ColourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
            return reinterpret_cast<LRESULT>(brush);
        }
        break;
    case WM_SETCURSOR:
        if (SetCursorShape(reinterpret_cast<HWND>(wParam))) return TRUE;
        break;
    case WM_CONTEXTMENU:
        ShowContextMenu(reinterpret_cast<HWND>(wParam), lParam);
        return 0;
    case WM_DROPFILES:
        FilesDropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_ACTIVATE:
        // The focus comes back to the control that had it when the window was left.
        if (LOWORD(wParam) == WA_INACTIVE) FocusBeforeDeactivation = GetFocus();
        else if (FocusBeforeDeactivation && IsWindowVisible(FocusBeforeDeactivation)) ::SetFocus(FocusBeforeDeactivation);
        if (LOWORD(wParam) != WA_INACTIVE) return 0;
        break;
    case WM_CLOSE:
        Logic.FormClose();
        DestroyWindow(Window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        Work.SetWindow(nullptr);
        Window = nullptr;
        break;
    case WM_DPICHANGED:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case kWorkDoneMessage:
        Work.RunFinished();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}

void Win32Form::Command(int id, int notification) {
    if (Building || id < kFirstControlId || id >= kFirstControlId + kControlCount) return;
    const auto control = static_cast<Control>(id - kFirstControlId);
    switch (KindOf(control)) {
    case ControlKind::Field:
        if (notification != EN_CHANGE) return;
        Logic.TextChanged(control);
        if (!ProgramSetsText) Logic.TextEdited(control);
        return;
    case ControlKind::List:
        ListNotification(control, notification);
        return;
    case ControlKind::Link:
        if (notification == STN_CLICKED) Logic.Clicked(control);
        return;
    case ControlKind::Button:
        if (notification == BN_CLICKED) Logic.Clicked(control);
        return;
    case ControlKind::CheckBox:
        if (notification == BN_CLICKED) Logic.Toggled(control);  // an automatic check box has changed its state
        return;
    default:
        return;
    }
}

// A choice is an entry taken from the open list (CBN_SELENDOK), the entry that was selected
// already included, or a step through the closed list with the keyboard (CBN_SELCHANGE while
// it is closed); browsing through the open list chooses nothing yet. The list follows a
// choice from the open list with a CBN_SELCHANGE of its own, which is not a second choice.
void Win32Form::ListNotification(Control list, int notification) {
    const auto index = static_cast<std::size_t>(list);
    const long selection = Selection(list);
    if (notification == CBN_SELENDOK) {
        ReportedSelection[index] = selection;
        ChoiceConfirmed[index] = true;
        Logic.Chosen(list);
        return;
    }
    if (notification != CBN_SELCHANGE || SendMessageW(Item(list), CB_GETDROPPEDSTATE, 0, 0)) return;
    const bool followsTheChoice = ChoiceConfirmed[index] && selection == ReportedSelection[index];
    ChoiceConfirmed[index] = false;
    if (followsTheChoice) return;
    ReportedSelection[index] = selection;
    Logic.Chosen(list);
}

// One file only; a drop on the destination field goes there, anywhere else into the source
// field.
void Win32Form::FilesDropped(HDROP drop) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    POINT point{};
    DragQueryPoint(drop, &point);
    std::wstring name;
    if (count == 1) {
        name.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
        name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
    }
    DragFinish(drop);
    if (name.empty() || !Logic.AcceptsDrop()) return;
    HWND target = ChildWindowFromPointEx(Window, point, CWP_SKIPDISABLED | CWP_SKIPINVISIBLE);
    Logic.FileDropped(ControlOf(target), Utf8FromWide(name));
}

// The link on the Options page is blue; every label is drawn on the window's background.
HBRUSH Win32Form::ColourStatic(HDC dc, HWND control) {
    if (control != Item(Control::Label1)) return nullptr;
    SetTextColor(dc, kLinkColour);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

bool Win32Form::SetCursorShape(HWND over) {
    if (CursorBusy) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return true;
    }
    if (over == Item(Control::Label1)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return true;
    }
    return false;
}

// Esc, F1 and Enter are the window's: the logic decides first. While a list is open its keys
// stay with it (Enter and Esc close it).
bool Win32Form::PreviewKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || !Window) return false;
    if (message.hwnd != Window && !IsChild(Window, message.hwnd)) return false;
    const Key key = KeyOf(message.wParam);
    if (key == Key::Other) return false;
    HWND focused = GetFocus();
    for (const ControlLayout& row : kFormLayout) {
        if (row.Kind == ControlKind::List && SendMessageW(Item(row.Id), CB_GETDROPPEDSTATE, 0, 0)) return false;
    }
    std::optional<Control> focusedButton;
    if (const auto control = ControlOf(focused); control && KindOf(*control) == ControlKind::Button) {
        focusedButton = control;
    }
    const bool modified = IsDown(VK_SHIFT) || IsDown(VK_CONTROL) || IsDown(VK_MENU);
    const bool usedUp = Logic.KeyDown(key, modified, focusedButton);
    // Esc, F1, F3 and F5 have no other meaning here; the dialog manager would turn Esc into a
    // Cancel, and Enter with Shift, Ctrl or Alt into a press of the default button.
    return usedUp || key != Key::Enter || modified;
}

LRESULT CALLBACK Win32Form::FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR form) {
    return reinterpret_cast<Win32Form*>(form)->HandleField(field, message, wParam, lParam);
}

LRESULT Win32Form::HandleField(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    if (field == Item(Control::Edit1) && !Edit1Accepts(field, message, wParam)) {
        MessageBeep(MB_OK);
        return 0;
    }
    // A field with items of the window's shows them with its own editing items.
    if (message == WM_CONTEXTMENU) {
        const auto control = ControlOf(field);
        const bool hasItems = control && std::any_of(MenuItems.begin(), MenuItems.end(),
                                                      [&](const auto& item) { return item.second.Where == *control; });
        if (hasItems) {
            ShowContextMenu(field, lParam);
            return 0;
        }
    }
    const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
    if (message == WM_LBUTTONDBLCLK && field == Item(Control::FilenameEdit1)) Logic.DoubleClicked(Control::FilenameEdit1);
    return result;
}

// The default character's field: one printable ASCII character can be typed or pasted into
// an empty field (or over its whole selected text); deleting is always allowed.
bool Win32Form::Edit1Accepts(HWND field, UINT message, WPARAM wParam) const {
    if (message != WM_CHAR && message != WM_PASTE) return true;
    const auto c = static_cast<wchar_t>(wParam);
    if (message == WM_CHAR && c < 0x20) return true;  // Backspace and the control keys
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool leftEmpty = static_cast<DWORD>(GetWindowTextLengthW(field)) == end - start;
    if (message == WM_CHAR) return leftEmpty && IsPrintableAscii(c);
    std::wstring pasted;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(Window)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                pasted = text;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    return pasted.empty() || (leftEmpty && pasted.size() == 1 && IsPrintableAscii(pasted[0]));
}

}  // namespace vkt
