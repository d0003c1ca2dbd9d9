// The Win32 view in the test's own process: what cannot be sent from another process (a
// dropped file's handle) and what must not really happen (a browser opening the help page).
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ui/win32/ControlIds.h"
#include "io/FileSystem.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "io/WideText.h"
#include "ui/win32/Win32Form.h"
#include "ui/win32/Win32UserInteraction.h"

namespace vkt {
namespace {

using test::ScriptedInteraction;
using test::TempFolder;

// The tips of the window's controls: its one tooltip control.
HWND ToolTipsOf(HWND window) {
    struct Search {
        HWND Owner;
        HWND Found;
    } search{window, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), [](HWND candidate, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t className[32]{};
        GetClassNameW(candidate, className, 32);
        if (GetWindow(candidate, GW_OWNER) != s->Owner || std::wstring(className) != TOOLTIPS_CLASSW) return TRUE;
        s->Found = candidate;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The context menu runs a loop of its own; a timer inside it reads the menu's first item,
// then chooses it with the keyboard.
std::wstring g_firstMenuItem;
void CALLBACK ReadAndChooseFirstMenuItem(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    KillTimer(nullptr, timer);
    wchar_t text[256]{};
    GetMenuStringW(reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)), 0, text, 256, MF_BYPOSITION);
    g_firstMenuItem = text;
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

// The same for the menu's last item, and how many items it has.
std::wstring g_lastMenuItem;
int g_menuItems = 0;
void CALLBACK ReadAndChooseLastMenuItem(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    KillTimer(nullptr, timer);
    const auto items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
    g_menuItems = GetMenuItemCount(items);
    wchar_t text[256]{};
    GetMenuStringW(items, static_cast<UINT>(g_menuItems - 1), text, 256, MF_BYPOSITION);
    g_lastMenuItem = text;
    PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

// A message box runs a loop of its own; a timer inside it finds the box by its caption and
// presses Enter in it, as the user would. A box that Enter does not close is closed with OK
// after about two seconds, and that is noted.
const wchar_t* const kQuestionCaption = L"Check of the source file";
bool g_boxSeen = false;
int g_ticksSinceEnter = -1;
bool g_enterLeftTheBoxOpen = false;
void CALLBACK PressEnterInTheQuestion(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(nullptr, kQuestionCaption);
    if (!box || !IsWindowVisible(box)) return;
    g_boxSeen = true;
    if (g_ticksSinceEnter < 0) {
        HWND focus = GetFocus();
        PostMessageW(focus && IsChild(box, focus) ? focus : box, WM_KEYDOWN, VK_RETURN, 0);
        g_ticksSinceEnter = 0;
    } else if (++g_ticksSinceEnter == 100) {
        g_enterLeftTheBoxOpen = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
}

class Win32FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* table : {"cp1251.tab", "cp866.tab", "koi8-r.tab"}) {
            ASSERT_TRUE(CopyFileW(WideFromUtf8(VKT_TESTED_PROGRAM_DIR "/" + std::string(table)).c_str(),
                                  WideFromUtf8(folder.Path(table)).c_str(), FALSE));
        }
        files = MakeSystemFileSystem();
        form = std::make_unique<Win32Form>(GetModuleHandleW(nullptr), *files, interaction, folder.Path());
        ASSERT_NE(form->Handle(), nullptr);
        form->Show(SW_SHOWNORMAL);
    }

    HWND Item(Control control) const { return GetDlgItem(form->Handle(), ControlId(control)); }
    // The tip of a control, its lines joined by LF; empty when it has none.
    std::string ToolTip(Control control) const {
        wchar_t text[4096]{};
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = form->Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(Item(control));
        tool.lpszText = text;
        SendMessageW(ToolTipsOf(form->Handle()), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
        std::string shown = Utf8FromWide(text);
        std::erase(shown, '\r');
        return shown;
    }
    // The tip once the window has the look-up's result: its messages are handled until the
    // tip shows (for at most a minute).
    std::string ShownToolTip(Control control) const {
        const ULONGLONG start = GetTickCount64();
        std::string tip;
        while ((tip = ToolTip(control)).empty() && GetTickCount64() - start < 60000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
            MSG message{};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        }
        return tip;
    }
    // The first item of the menu that a right click on the control opens, which is then chosen.
    std::wstring ChooseFirstMenuItem(Control control) const {
        g_firstMenuItem.clear();
        RECT place{};
        GetWindowRect(Item(control), &place);
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ReadAndChooseFirstMenuItem);
        SendMessageW(form->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(control)),
                     MAKELPARAM(place.left + 5, place.top + 5));
        KillTimer(nullptr, timer);
        return g_firstMenuItem;
    }
    // The last item of the menu that the field itself opens on a right click, which is then
    // chosen.
    std::wstring ChooseLastMenuItemOfTheField(Control field) const {
        g_lastMenuItem.clear();
        g_menuItems = 0;
        RECT place{};
        GetWindowRect(Item(field), &place);
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ReadAndChooseLastMenuItem);
        SendMessageW(Item(field), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(field)),
                     MAKELPARAM(place.left + 5, place.top + 5));
        KillTimer(nullptr, timer);
        return g_lastMenuItem;
    }
    long EntryOf(const std::string& ending) const {
        const LRESULT count = SendMessageW(Item(Control::ComboBox1), CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t entry[512]{};
            SendMessageW(Item(Control::ComboBox1), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            if (Utf8FromWide(entry).ends_with(ending)) return static_cast<long>(i);
        }
        return -1;
    }
    std::string Text(Control control) const { return form->Text(control); }
    bool PressKey(WPARAM virtualKey) const {
        const MSG message{GetFocus() ? GetFocus() : form->Handle(), WM_KEYDOWN, virtualKey, 1, 0, {}};
        return form->PreviewKey(message);
    }
    // As the shell drops files: a DROPFILES block with the names, the point in client
    // coordinates of the window.
    void Drop(POINT at, const std::vector<std::string>& names) const {
        std::wstring list;
        for (const auto& name : names) list += WideFromUtf8(name) + L'\0';
        list += L'\0';
        const std::size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GHND, size);
        auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
        drop->pFiles = sizeof(DROPFILES);
        drop->pt = at;
        drop->fNC = FALSE;
        drop->fWide = TRUE;
        std::copy(list.begin(), list.end(), reinterpret_cast<wchar_t*>(drop + 1));
        GlobalUnlock(memory);
        SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    }

    TempFolder folder;
    std::unique_ptr<FileSystem> files;
    ScriptedInteraction interaction;
    std::unique_ptr<Win32Form> form;
};

TEST_F(Win32FormTest, ADroppedFileGoesIntoTheFieldItLandsOnOrElseTheSourceField) {
    SendMessageW(Item(Control::CheckBox2), BM_CLICK, 0, 0);  // no backup: the destination field is enabled
    ASSERT_TRUE(IsWindowEnabled(Item(Control::FilenameEdit2)));
    Drop({60, 105}, {"C:\\In\\ж one.txt"});  // on FilenameEdit2
    EXPECT_EQ(Text(Control::FilenameEdit2), "C:\\In\\ж one.txt");
    EXPECT_EQ(Text(Control::FilenameEdit1), "");
    Drop({300, 140}, {"C:\\In\\two.txt"});  // elsewhere on the page
    EXPECT_EQ(Text(Control::FilenameEdit1), "C:\\In\\two.txt");
    Drop({60, 30}, {"C:\\In\\a.txt", "C:\\In\\b.txt"});  // two files: refused
    EXPECT_EQ(Text(Control::FilenameEdit1), "C:\\In\\two.txt");
    SendMessageW(Item(Control::Button3), BM_CLICK, 0, 0);
    Drop({60, 30}, {"C:\\In\\three.txt"});  // the Options page takes no drop
    EXPECT_EQ(Text(Control::FilenameEdit1), "C:\\In\\two.txt");
}

TEST_F(Win32FormTest, F1OpensTheHelpPageFromEitherPageAndTheLinkTheHomePage) {
    EXPECT_TRUE(PressKey(VK_F1));  // the window's key: no control sees it
    SendMessageW(Item(Control::Button3), BM_CLICK, 0, 0);
    PressKey(VK_F1);
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(ControlId(Control::Label1), STN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(Control::Label1)));
    ASSERT_EQ(interaction.OpenedDocuments.size(), 3u);
    EXPECT_EQ(interaction.OpenedDocuments[0], folder.Path("vkt.html"));
    EXPECT_EQ(interaction.OpenedDocuments[1], folder.Path("vkt.html"));
    EXPECT_NE(interaction.OpenedDocuments[2].find("/soft/vkt/"), std::string::npos);
    EXPECT_EQ(form->Caption(), "vkt 1.5.8 - Options");  // the Options page stays in front
}

// The program's own changes run the handling a user's would, once and only on a real change.
TEST_F(Win32FormTest, ChangesMadeByTheProgramReportThemselvesLikeTheUsers) {
    form->Select(Control::ComboBox2, 1);  // a selection from the program runs nothing
    form->SetText(Control::FilenameEdit1, "C:\\Docs\\letter.txt");  // the source field's rule runs
    EXPECT_TRUE(IsWindowEnabled(Item(Control::Button1)));  // the backup box is ticked
    EXPECT_FALSE(form->IsSettingsChanged());
    form->SetChecked(Control::CheckBox2, false);  // the backup box's rule runs and proposes a name
    EXPECT_TRUE(IsWindowEnabled(Item(Control::FilenameEdit2)));
    EXPECT_EQ(Text(Control::FilenameEdit2).substr(0, 15), "C:\\Docs\\letter.");
    EXPECT_TRUE(form->IsSettingsChanged());
    SetWindowTextW(Item(Control::FilenameEdit2), L"C:\\mine.txt");
    form->SetText(Control::FilenameEdit1, "C:\\Docs\\letter.txt");  // the same text: nothing runs
    EXPECT_EQ(Text(Control::FilenameEdit2), "C:\\mine.txt");
    form->SetText(Control::FilenameEdit1, "");
    EXPECT_EQ(Text(Control::FilenameEdit2), "");
    EXPECT_FALSE(IsWindowEnabled(Item(Control::Button1)));
}

// F3 and the source list's menu item select the set that reads the file; the source field's
// tip shows the file's first lines as the selected set reads them.
TEST_F(Win32FormTest, DetectionSelectsTheSourceSetAndTheTipShowsTheLines) {
    folder.Write("greeting.txt", "\xF0\xD2\xC9\xD7\xC5\xD4, \xCB\xC1\xCB \xC4\xC5\xCC\xC1?");  // KOI8-R
    form->Select(Control::ComboBox1, EntryOf("<cp1251.tab>"));
    SetWindowTextW(Item(Control::FilenameEdit1), WideFromUtf8(folder.Path("greeting.txt")).c_str());
    EXPECT_EQ(ToolTip(Control::FilenameEdit1), "");  // typing does not wait for the look-up
    EXPECT_EQ(ShownToolTip(Control::FilenameEdit1),
              "Mis-read text (written in \u2192 read as): Cyrillic (KOI8-R) \u2192 Cyrillic (Windows-1251)\n"
              "Привет, как дела?");  // KOI8-R read as Windows-1251 is text a repair gives back
    EXPECT_TRUE(PressKey(VK_F3));
    EXPECT_TRUE(Text(Control::ComboBox1).ends_with("<koi8-r.tab>")) << Text(Control::ComboBox1);
    EXPECT_EQ(ShownToolTip(Control::FilenameEdit1), "Привет, как дела?");
    EXPECT_TRUE(form->IsSettingsChanged());

    form->Select(Control::ComboBox1, EntryOf("<cp1251.tab>"));
    EXPECT_EQ(ChooseFirstMenuItem(Control::ComboBox1), L"Detect from the source file\tF3");
    EXPECT_TRUE(Text(Control::ComboBox1).ends_with("<koi8-r.tab>")) << Text(Control::ComboBox1);
    SetWindowTextW(Item(Control::FilenameEdit1), L"");
    EXPECT_EQ(ToolTip(Control::FilenameEdit1), "");
    EXPECT_TRUE(interaction.Messages.empty());
}

// The source field's menu keeps its editing items and offers the repair below them; the repair
// (F5 or the menu) has the next Convert write the repaired text in the destination set.
TEST_F(Win32FormTest, TheSourceFieldsMenuRepairsTheNextConvert) {
    const std::string greeting = "\xF0\xD2\xC9\xD7\xC5\xD4, \xCB\xC1\xCB \xC4\xC5\xCC\xC1?";  // KOI8-R
    folder.Write("greeting.txt", greeting);
    form->Select(Control::ComboBox1, EntryOf("<cp1251.tab>"));
    form->Select(Control::ComboBox2, EntryOf("UTF-8"));
    SetWindowTextW(Item(Control::FilenameEdit1), WideFromUtf8(folder.Path("greeting.txt")).c_str());
    EXPECT_EQ(ChooseLastMenuItemOfTheField(Control::FilenameEdit1), L"Repair mis-read text\tF5");
    EXPECT_GT(g_menuItems, 2);  // the field's own items come first
    ASSERT_EQ(interaction.Messages.size(), 1u);
    EXPECT_TRUE(interaction.Messages[0].ends_with("\n\rThe next Convert repairs the source file."));
    EXPECT_EQ(folder.Read("greeting.txt"), greeting);
    SendMessageW(Item(Control::Button1), BM_CLICK, 0, 0);
    EXPECT_EQ(folder.Read("greeting.txt"), "Привет, как дела?");

    interaction.Messages.clear();
    form->Select(Control::ComboBox1, EntryOf("UTF-8"));
    EXPECT_TRUE(PressKey(VK_F5));  // now in UTF-8 and clean
    EXPECT_EQ(interaction.Messages, std::vector<std::string>{"The source file has no mis-read text to repair."});
}

// The window may close while its look-up runs: the look-up's result is dropped with it.
TEST_F(Win32FormTest, TheWindowClosesWhileALookUpRuns) {
    folder.Write("greeting.txt", "\xF0\xD2\xC9\xD7\xC5\xD4");
    SetWindowTextW(Item(Control::FilenameEdit1), WideFromUtf8(folder.Path("greeting.txt")).c_str());
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    form.reset();
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_FALSE(form);
}

// The controls stand at the layout's places scaled by the window's DPI, in a font scaled alike;
// moved to a monitor of another DPI, the window is laid out anew for it.
TEST_F(Win32FormTest, ThePlacesAndTheFontFollowTheWindowsDpi) {
    const auto expectLaidOutFor = [&](UINT dpi) {
        SCOPED_TRACE(dpi);
        const auto scaled = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
        EXPECT_EQ(form->WindowDpi(), dpi);
        for (const ControlLayout& row : kFormLayout) {
            if (row.Kind == ControlKind::Panel) continue;
            RECT place{};
            GetWindowRect(Item(row.Id), &place);
            MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&place), 2);
            EXPECT_EQ(place.left, scaled(row.At.Left)) << ControlName(row.Id);
            EXPECT_EQ(place.top, scaled(row.At.Top)) << ControlName(row.Id);
        }
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Item(Control::Button1), WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -scaled(kFontPixels));
        RECT client{};
        GetClientRect(form->Handle(), &client);
        EXPECT_EQ(client.right, scaled(kClientWidth));
        EXPECT_EQ(client.bottom, scaled(kClientHeight));
    };
    expectLaidOutFor(form->WindowDpi());  // the system's, as the program starts
    for (const UINT dpi : {144u, 96u}) {
        RECT frame{};
        GetWindowRect(form->Handle(), &frame);
        SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
        expectLaidOutFor(dpi);
    }
}

// A screen reader names a field or a list by the label right before it among the window's
// children.
// A long name that the program sets shows its end, the file's own name: the caret is there.
TEST_F(Win32FormTest, ANameSetByTheProgramShowsItsEnd) {
    const std::string name = "C:\\users\\root\\Documents\\" + std::string(120, 'd') + "\\letter.txt";
    form->SetText(Control::FilenameEdit1, name);
    DWORD start = 0, end = 0;
    SendMessageW(Item(Control::FilenameEdit1), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, name.size());
    EXPECT_EQ(end, name.size());
}

// Enter in the question about converting a source that reads as another set is Cancel, so that
// it changes nothing; in the overwrite question it is OK.
TEST_F(Win32FormTest, EnterInTheGuardsQuestionCancels) {
    Win32UserInteraction boxes;
    boxes.SetOwner(form->Handle());
    for (const auto& [buttons, expected] : {std::pair{QuestionButtons::OkCancelCautious, QuestionAnswer::Cancel},
                                            std::pair{QuestionButtons::OkCancel, QuestionAnswer::Ok}}) {
        g_boxSeen = false;
        g_ticksSinceEnter = -1;
        g_enterLeftTheBoxOpen = false;
        // The quit message of a window that an earlier test closed would end the box at once.
        MSG quit{};
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &PressEnterInTheQuestion);
        const QuestionAnswer answer = boxes.Ask("Convert it anyway?", Utf8FromWide(kQuestionCaption), buttons);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(g_boxSeen);
        EXPECT_FALSE(g_enterLeftTheBoxOpen);
        EXPECT_EQ(answer, expected);
    }
}

TEST_F(Win32FormTest, EachFieldAndListComesRightAfterItsLabel) {
    int labelled = 0;
    for (int i = 0; i < kControlCount; ++i) {
        const auto control = static_cast<Control>(i);
        const auto label = LabelOf(control);
        if (!label) continue;
        ++labelled;
        EXPECT_EQ(GetWindow(Item(control), GW_HWNDPREV), Item(*label)) << ControlName(control);
    }
    EXPECT_EQ(labelled, 6);
}

// The open list is as wide as its longest entry, within the screen, never narrower than itself.
TEST_F(Win32FormTest, OpenListsAreAsWideAsTheirLongestEntry) {
    for (const Control list : {Control::ComboBox1, Control::ComboBox2, Control::ComboBox3}) {
        HWND item = Item(list);
        HDC dc = GetDC(item);
        const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0)));
        LONG widest = 0;
        for (LRESULT i = 0; i < SendMessageW(item, CB_GETCOUNT, 0, 0); ++i) {
            wchar_t entry[512]{};
            SendMessageW(item, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            SIZE extent{};
            GetTextExtentPoint32W(dc, entry, static_cast<int>(wcslen(entry)), &extent);
            widest = std::max(widest, extent.cx);
        }
        SelectObject(dc, previous);
        ReleaseDC(item, dc);
        RECT place{};
        GetWindowRect(item, &place);
        const auto dropped = SendMessageW(item, CB_GETDROPPEDWIDTH, 0, 0);
        EXPECT_GE(dropped, widest) << ControlName(list);
        EXPECT_GE(dropped, place.right - place.left) << ControlName(list);
        EXPECT_LE(dropped, GetSystemMetrics(SM_CXSCREEN)) << ControlName(list);
    }
}

}  // namespace
}  // namespace vkt
