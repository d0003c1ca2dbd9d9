// vkt.exe as a user meets it: the program is started in a program folder of its own and
// driven from outside with window messages, as the keyboard and the mouse would drive it.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ui/win32/ControlIds.h"
#include "tests/support/TempFolder.h"
#include "io/WideText.h"

namespace vkt {
namespace {

using test::TempFolder;
using namespace std::chrono_literals;

constexpr auto kStartTimeout = 60s;  // the first window of a Wine prefix starts its desktop
// WaitFor and HasEnded use this unless told otherwise, so a step that never happens fails its test
// after about 20 seconds instead of blocking the run.
constexpr auto kActionTimeout = 20s;
// Limits one message, not a whole wait: WaitFor looks at the clock only between calls, so a
// condition that sends messages to a stuck program can run past its timeout by this much.
constexpr UINT kSendTimeoutMs = 10000;

// Waits until the condition holds; false after the timeout.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kActionTimeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tried before the clock is read, so it runs at least once even with a
    // timeout of zero, and a condition that already holds costs no sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::wstring Wide(const std::string& text) { return WideFromUtf8(text); }

// The window of a process: its one top-level window of the class TForm1.
struct WindowSearch {
    DWORD ProcessId;
    // Stays null until TakeWindowOf meets a matching window; this, not the result of EnumWindows,
    // tells whether the search succeeded.
    HWND Found;
};

// EnumWindows calls this for each top-level window: TRUE goes on to the next, FALSE stops at the
// match. The search struct travels through the LPARAM and has to outlive the enumeration.
BOOL CALLBACK TakeWindowOf(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<WindowSearch*>(search);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    // A window that exists but is not shown yet is passed over, so the start-up wait goes on until
    // the user could see it.
    if (owner != s->ProcessId || std::wstring(className) != L"TForm1" || !IsWindowVisible(window)) return TRUE;
    s->Found = window;
    return FALSE;
}

// A copy of the program with two code tables in a folder of its own, so that its settings
// file is the test's.
void InstallProgram(const TempFolder& folder) {
    const std::string programDir = VKT_TESTED_PROGRAM_DIR "/";
    for (const char* name : {"vkt.exe", "cp1251.tab", "cp866.tab", "koi8-r.tab", "de.lng", "ru.lng"}) {
        // A failed assertion leaves only this function, but as it is a fatal failure during SetUp,
        // gtest then skips the test body. FALSE lets the copy overwrite a file that is already
        // there.
        ASSERT_TRUE(CopyFileW(Wide(programDir + name).c_str(), Wide(folder.Path(name)).c_str(), FALSE)) << name;
    }
}

class RunningProgram {
public:
    // A constructor cannot use ASSERT, so a failed start or a window that never shows is reported
    // by a null Window, which each test checks first. The arguments are appended as they are and
    // have to begin with a space.
    RunningProgram(const TempFolder& folder, const std::wstring& arguments = {}) {
        // CreateProcessW may write into its command line, so this is a modifiable string and not a
        // constant. The quotes keep a program path with spaces in one piece.
        std::wstring commandLine = L"\"" + Wide(folder.Path("vkt.exe")) + L"\"" + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // With no application name given, the program is taken from the quoted start of the
        // command line. The test's folder becomes the working directory.
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            Wide(folder.Path()).c_str(), &startup, &Process)) {
            return;
        }
        WindowSearch search{Process.dwProcessId, nullptr};
        // The comma drops the result of EnumWindows, which is FALSE just when the callback stopped
        // at a match; Found decides instead.
        WaitFor([&] { return EnumWindows(&TakeWindowOf, reinterpret_cast<LPARAM>(&search)), search.Found != nullptr; },
                kStartTimeout);
        Window = search.Found;
    }
    ~RunningProgram() {
        // The process handle is still null when CreateProcessW failed, and then there is nothing
        // to end or close.
        if (!Process.hProcess) return;
        if (!HasEnded(0ms)) TerminateProcess(Process.hProcess, 99);
        // TerminateProcess returns before the process is gone. Waiting here lets it release
        // vkt.exe and its other files before the fixture's folder is destroyed.
        WaitForSingleObject(Process.hProcess, 10000);
        CloseHandle(Process.hThread);
        CloseHandle(Process.hProcess);
    }
    // A copy would end the same process and close the same two handles a second time.
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    HWND Window = nullptr;

    HWND Item(Control control) const { return GetDlgItem(Window, ControlId(control)); }
    bool HasEnded(std::chrono::milliseconds timeout = kActionTimeout) const {
        // A timeout of 0ms only asks for the present state without waiting, as the destructor
        // does.
        return WaitForSingleObject(Process.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
    }
    // Returns once the program has handled the message, so a test can look at the effect straight
    // after it. When the call fails or times out the result stays 0, which a caller cannot tell
    // from a real answer of 0.
    LRESULT Send(HWND to, UINT message, WPARAM wParam, LPARAM lParam) const {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(to, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
        return static_cast<LRESULT>(result);
    }

    std::string Caption() const { return TextOf(Window); }
    std::string Text(Control control) const { return TextOf(Item(control)); }
    // As typing replaces the whole text.
    void Type(Control field, const std::string& text) const {
        const std::wstring wide = Wide(text);
        // WM_SETTEXT does not move the focus, so a following Press still goes to the control that
        // had it before.
        Send(Item(field), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    void Click(Control control) const { Send(Item(control), BM_CLICK, 0, 0); }
    bool IsChecked(Control box) const { return Send(Item(box), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // As the user picks the entry that names the file: the list reports the change to the window.
    bool Choose(Control list, const std::string& fileName) const {
        // If the list answers with CB_ERR, which is -1, the loop does not run and Choose returns
        // false.
        const auto count = Send(Item(list), CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t entry[512]{};
            Send(Item(list), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            // The angle brackets make the match exact: "866.tab" would not be found in an entry
            // that ends in "<cp866.tab>".
            if (Utf8FromWide(entry).find("<" + fileName + ">") == std::string::npos) continue;
            Send(Item(list), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            // CB_SETCURSEL changes the selection without notifying the parent, so the notification
            // that a user's pick would cause is sent here by hand.
            Send(Window, WM_COMMAND, MAKEWPARAM(ControlId(list), CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(list)));
            return true;
        }
        return false;
    }
    // The Options page opened and a language file picked from its list.
    bool PickLanguage(const std::string& fileName) const {
        // The Options page stays open afterwards; a test that needs the main page has to leave it
        // itself.
        Click(Control::Button3);
        return Choose(Control::ComboBox3, fileName);
    }
    // A key pressed on the keyboard goes to the control that has the focus.
    void Press(WPARAM virtualKey) const {
        HWND target = Focused();
        // Posted keys pass through the program's message loop as real ones do, where a sent
        // message would go straight to the window procedure. Press therefore returns before the
        // key is handled, and callers wait for the effect. Posting does not change the keyboard
        // state either, so modifiers need PressWith.
        PostMessageW(target ? target : Window, WM_KEYDOWN, virtualKey, 1);
        // The top two bits say that the key was down and is now being released; the low bits are a
        // repeat count of 1.
        PostMessageW(target ? target : Window, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001));
    }
    // GetFocus would only see the test's own thread, so the focus is asked of the thread that owns
    // the window. The result is null when no control has it.
    HWND Focused() const {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        GetGUIThreadInfo(GetWindowThreadProcessId(Window, nullptr), &thread);
        return thread.hwndFocus;
    }
    RECT Place(Control control) const {
        RECT place{};
        GetWindowRect(Item(control), &place);
        // Mapping two points turns both corners of the rectangle from screen coordinates into
        // those of the client area, the ones the layout uses.
        MapWindowPoints(nullptr, Window, reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

private:
    std::string TextOf(HWND window) const {
        wchar_t text[1024]{};
        // The text is asked for by message because GetWindowTextW does not read a control in
        // another process. Texts beyond 1023 characters are cut.
        Send(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
        return Utf8FromWide(text);
    }

    PROCESS_INFORMATION Process{};
};

class Win32WindowTest : public ::testing::Test {
protected:
    // Each test gets its own folder and program copy, so no settings file carries over. The
    // RunningProgram is local to the test body and so is destroyed before this folder.
    void SetUp() override { InstallProgram(folder); }
    TempFolder folder;
};

TEST_F(Win32WindowTest, OpensWithItsCaptionClientAreaAndMainPage) {
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    EXPECT_EQ(vkt.Caption(), "vkt 1.5.8");
    RECT client{};
    GetClientRect(vkt.Window, &client);
    EXPECT_EQ(client.right - client.left, 392);
    EXPECT_EQ(client.bottom - client.top, 191);
    // Both style bits have to be clear: the window can be neither maximized nor resized by its
    // border.
    EXPECT_EQ(GetWindowLongW(vkt.Window, GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(vkt.Focused(), vkt.Item(Control::ComboBox1));
    EXPECT_FALSE(IsWindowEnabled(vkt.Item(Control::Button1)));
    EXPECT_TRUE(vkt.IsChecked(Control::CheckBox2));
    EXPECT_FALSE(IsWindowVisible(vkt.Item(Control::Button5)));
    EXPECT_EQ(vkt.Text(Control::Button1), "&Convert");
    EXPECT_EQ(vkt.Text(Control::Label4), " Destination file name:");
}

TEST_F(Win32WindowTest, ControlsLieWhereTheLayoutPutsThem) {
    struct Row {
        Control Item;
        RECT Place;  // left, top, right, bottom
    };
    // Controls of both pages are listed, and hidden ones have a rectangle too. Button1 and Button5
    // share one place, as do Button2 and Button7, because just one page shows at a time.
    const Row rows[] = {
        {Control::FilenameEdit1, {8, 24, 177, 44}},   {Control::Button6, {179, 23, 204, 46}},
        {Control::ComboBox1, {210, 24, 380, 45}},     {Control::FilenameEdit2, {8, 96, 177, 116}},
        {Control::Button8, {179, 95, 204, 118}},      {Control::ComboBox2, {210, 95, 380, 116}},
        {Control::ProgressBar1, {10, 144, 380, 154}}, {Control::Button3, {10, 160, 98, 185}},
        {Control::Button4, {98, 160, 186, 185}},      {Control::Button1, {196, 160, 284, 185}},
        {Control::Button2, {294, 160, 382, 185}},     {Control::ComboBox3, {152, 10, 383, 32}},
        {Control::Edit1, {152, 42, 233, 63}},         {Control::Button5, {196, 160, 284, 185}},
        {Control::Button7, {294, 160, 382, 185}},
    };
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    for (const Row& row : rows) {
        const RECT place = vkt.Place(row.Item);
        EXPECT_EQ(place.left, row.Place.left) << ControlName(row.Item);
        EXPECT_EQ(place.top, row.Place.top) << ControlName(row.Item);
        EXPECT_EQ(place.right, row.Place.right) << ControlName(row.Item);
        EXPECT_EQ(place.bottom, row.Place.bottom) << ControlName(row.Item);
    }
}

// Cyrillic "Привет" and a line end, in Windows-1251 and in DOS 866.
constexpr char kIn1251[] = "\xCF\xF0\xE8\xE2\xE5\xF2\r\n";
// Letters differ between the sets while the line end stays: the first letter is CF in Windows-1251
// and 8F in DOS 866, but 0D 0A is the same in both.
constexpr char kIn866[] = "\x8F\xE0\xA8\xA2\xA5\xE2\r\n";

TEST_F(Win32WindowTest, ConvertsWithEnterIntoTheProposedFile) {
    // The Cyrillic letter and the space in the name also test that paths survive the way from the
    // edit field to the file system.
    folder.Write("п source.txt", kIn1251);
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    vkt.Type(Control::FilenameEdit1, folder.Path("п source.txt"));
    vkt.Click(Control::CheckBox2);  // no backup: a separate file
    ASSERT_TRUE(vkt.Choose(Control::ComboBox1, "cp1251.tab"));
    ASSERT_TRUE(vkt.Choose(Control::ComboBox2, "cp866.tab"));
    // The proposal puts the name of the destination set before the extension: "п source.txt" with
    // cp866.tab gives "п source.cp866.txt".
    EXPECT_EQ(vkt.Text(Control::FilenameEdit2), folder.Path("п source.cp866.txt"));
    ASSERT_TRUE(IsWindowEnabled(vkt.Item(Control::Button1)));
    ASSERT_NE(vkt.Focused(), vkt.Item(Control::Button3));  // Enter presses Convert, the default button
    vkt.Press(VK_RETURN);
    // The file can be missing or half written when it is first read, so it is read again until the
    // whole content matches.
    EXPECT_TRUE(WaitFor([&] { return folder.Read("п source.cp866.txt") == std::string(kIn866); }))
        << folder.Read("п source.cp866.txt").value_or("(none)");
    // The output can be complete before the window is ready again, so the restored caption and the
    // enabled button are waited for separately.
    EXPECT_TRUE(WaitFor([&] { return vkt.Caption() == "vkt 1.5.8" && IsWindowEnabled(vkt.Item(Control::Button1)); }));
    EXPECT_EQ(folder.Read("п source.txt"), std::string(kIn1251));
}

TEST_F(Win32WindowTest, EnterOnAFocusedButtonPressesThatButton) {
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    SetForegroundWindow(vkt.Window);
    vkt.Press(VK_TAB);  // ComboBox1 -> CheckBox2 -> ComboBox2 -> CheckBox3 (disabled) -> Button3
    vkt.Press(VK_TAB);
    vkt.Press(VK_TAB);
    // The three Tabs were only posted, so the focus arrives some time later. Enter must not be
    // posted before that, as Press picks its target at the moment of the call.
    ASSERT_TRUE(WaitFor([&] { return vkt.Focused() == vkt.Item(Control::Button3); })) << vkt.Focused();
    vkt.Press(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return vkt.Caption() == "vkt 1.5.8 - Options"; })) << vkt.Caption();
}

TEST_F(Win32WindowTest, OptionsPageAndBackWithEscThenEscEnds) {
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    vkt.Click(Control::Button3);
    ASSERT_TRUE(WaitFor([&] { return vkt.Caption() == "vkt 1.5.8 - Options"; })) << vkt.Caption();
    EXPECT_TRUE(IsWindowVisible(vkt.Item(Control::Button5)));
    EXPECT_TRUE(IsWindowVisible(vkt.Item(Control::ComboBox3)));
    EXPECT_FALSE(IsWindowVisible(vkt.Item(Control::Button1)));
    EXPECT_FALSE(IsWindowVisible(vkt.Item(Control::FilenameEdit1)));
    EXPECT_EQ(vkt.Focused(), vkt.Item(Control::Button5));
    EXPECT_EQ(vkt.Text(Control::Label1), "Visit my home page for updates");

    vkt.Click(Control::CheckBox7);
    ASSERT_TRUE(vkt.IsChecked(Control::CheckBox7));
    vkt.Press(VK_ESCAPE);  // Cancel: the option goes back
    ASSERT_TRUE(WaitFor([&] { return vkt.Caption() == "vkt 1.5.8"; })) << vkt.Caption();
    EXPECT_FALSE(vkt.IsChecked(Control::CheckBox7));
    EXPECT_TRUE(IsWindowVisible(vkt.Item(Control::Button1)));
    EXPECT_FALSE(IsWindowVisible(vkt.Item(Control::Button5)));
    // Here the whole 300ms has to pass without an end, which shows that the first Esc only left
    // the Options page.
    EXPECT_FALSE(vkt.HasEnded(300ms));

    vkt.Press(VK_ESCAPE);  // on the main page Esc ends the program without saving
    EXPECT_TRUE(vkt.HasEnded());
    // Looked at only after the process has ended, so a file written on the way out would be
    // noticed.
    EXPECT_FALSE(folder.Exists("dovo.ini"));
}

// How the program ends, after ticking the source set's "Set as default" box or not.
struct Ending {
    const char* Name;
    bool Change;
    std::function<void(const RunningProgram&)> End;
    // Whether dovo.ini must exist afterwards; the folder starts without one.
    bool Saved;
};

// gtest finds this by argument-dependent lookup and prints the case by name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.Name; }

class Win32WindowEndingTest : public Win32WindowTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(Win32WindowEndingTest, WritesTheSettingsWhenTheyChanged) {
    {
        RunningProgram vkt(folder);
        ASSERT_NE(vkt.Window, nullptr);
        // This tick is what appears as DefSrcCharset=1 in the expected file, while DefDestCharSet
        // stays 0.
        if (GetParam().Change) vkt.Click(Control::CheckBox1);
        GetParam().End(vkt);
        ASSERT_TRUE(vkt.HasEnded());
    }
    ASSERT_EQ(folder.Exists("dovo.ini"), GetParam().Saved);
    if (!GetParam().Saved) return;
    EXPECT_EQ(folder.Read("dovo.ini"),
              std::string("[vkt]\r\nversion=1.5.8\r\nSaveBak=1\r\nDefFileName=0\r\nDefSrcCharset=1\r\nDefDestCharSet=0\r\n"
              "NonUnicode=1\r\nPrompt=0\r\nSrcCharSet=0\r\nDestCharSet=0\r\nDefChar=?\r\nDefDest=\r\n"
              "LangFile=English (default\r\nSrcCharSetName=cp866.tab\r\nDestCharSetName=cp866.tab\r\n"));
}

// The Exit button and WM_CLOSE save a change, Esc drops it, and Exit without a change writes
// nothing. The last lambda makes Name part of the test name, so names have to be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Endings, Win32WindowEndingTest,
    ::testing::Values(Ending{"ExitAfterAChange", true, [](const RunningProgram& p) { p.Click(Control::Button2); }, true},
                      Ending{"ExitWithoutAChange", false, [](const RunningProgram& p) { p.Click(Control::Button2); }, false},
                      Ending{"CloseAfterAChange", true, [](const RunningProgram& p) { PostMessageW(p.Window, WM_CLOSE, 0, 0); }, true},
                      Ending{"EscAfterAChange", true, [](const RunningProgram& p) { p.Press(VK_ESCAPE); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Win32WindowTest, AFileNamedOnTheCommandLineIsTheSource) {
    folder.Write("ж file.txt", kIn1251);
    // The leading space separates the argument from the program's path, and the quotes keep the
    // file name with its space as one argument.
    RunningProgram vkt(folder, L" \"" + Wide(folder.Path("ж file.txt")) + L"\"");
    ASSERT_NE(vkt.Window, nullptr);
    EXPECT_EQ(vkt.Text(Control::FilenameEdit1), folder.Path("ж file.txt"));
    EXPECT_TRUE(IsWindowEnabled(vkt.Item(Control::Button1)));  // converts in place, with a backup
}

TEST_F(Win32WindowTest, ALanguagePickedOnTheOptionsPageChangesBothPagesAtOnce) {
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    ASSERT_TRUE(vkt.PickLanguage("de.lng"));
    EXPECT_EQ(vkt.Text(Control::Label8), "Sprache der Oberfläche:");
    EXPECT_EQ(vkt.Text(Control::Button7), "&Abbrechen");
    EXPECT_EQ(vkt.Text(Control::Button1), "&Konvertieren");
    EXPECT_EQ(vkt.Caption(), "vkt 1.5.8 - Options");
    // The longer caption has room up to the next control of its row.
    EXPECT_GT(vkt.Place(Control::Label8).right, 10 + 92);
    // 152 is the left edge of ComboBox3, the language list beside this label.
    EXPECT_LE(vkt.Place(Control::Label8).right, 152);
}

TEST_F(Win32WindowTest, OneCharacterCanBeTypedAsTheDefaultCharacter) {
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    vkt.Click(Control::Button3);
    HWND field = vkt.Item(Control::Edit1);
    // Selects the whole text, so that the first character typed replaces what the field holds.
    vkt.Send(field, EM_SETSEL, 0, -1);
    vkt.Send(field, WM_CHAR, L'*', 1);
    vkt.Send(field, WM_CHAR, L'x', 1);  // a second character is refused
    EXPECT_EQ(vkt.Text(Control::Edit1), "*");
    // The field is emptied first, so the next refusal can only be due to the character and not to
    // a field that is already full.
    vkt.Send(field, WM_CHAR, VK_BACK, 1);
    vkt.Send(field, WM_CHAR, 0x0436, 1);  // not ASCII: refused
    EXPECT_EQ(vkt.Text(Control::Edit1), "");
}

TEST_F(Win32WindowTest, F3SelectsTheSetThatReadsTheSource) {
    folder.Write("greeting.txt", "\xF0\xD2\xC9\xD7\xC5\xD4, \xCB\xC1\xCB \xC4\xC5\xCC\xC1?");  // KOI8-R
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    // Starts from a wrong set, so that the selection has to change. The bytes are Cyrillic letters
    // there too: F0 is "П" in KOI8-R but "р" in Windows-1251.
    ASSERT_TRUE(vkt.Choose(Control::ComboBox1, "cp1251.tab"));
    vkt.Type(Control::FilenameEdit1, folder.Path("greeting.txt"));
    vkt.Press(VK_F3);
    EXPECT_TRUE(WaitFor([&] { return vkt.Text(Control::ComboBox1).ends_with("<koi8-r.tab>"); }))
        << vkt.Text(Control::ComboBox1);
}

// The user's choice of a list entry, as the list reports it: the list opened, an entry taken
// with Enter (the one that is selected already, when no arrow key moves first).
bool ChooseAgainFromTheOpenList(const RunningProgram& vkt, Control list) {
    // Unlike Choose, this makes no notification of its own: the list itself has to report the
    // pick. False means that it did not open or did not close in time.
    vkt.Send(vkt.Item(list), CB_SHOWDROPDOWN, TRUE, 0);
    if (!WaitFor([&] { return vkt.Send(vkt.Item(list), CB_GETDROPPEDSTATE, 0, 0) != 0; })) return false;
    PostMessageW(vkt.Item(list), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(vkt.Item(list), WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001));
    return WaitFor([&] { return vkt.Send(vkt.Item(list), CB_GETDROPPEDSTATE, 0, 0) == 0; });
}

// Picking the same language again reads and applies its file again; picking the same
// destination set again proposes the destination name again.
TEST_F(Win32WindowTest, TheSameEntryChosenAgainIsAChoice) {
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    ASSERT_TRUE(vkt.PickLanguage("de.lng"));
    EXPECT_EQ(vkt.Text(Control::Label8), "Sprache der Oberfläche:");
    std::string german = folder.Read("de.lng").value();
    // Once the file in the test's folder is changed, the label can read "Sprache:" only if the
    // program reads the file again; reusing the loaded texts would leave the old caption.
    german.replace(german.find("Sprache der Oberfläche:"), std::string("Sprache der Oberfläche:").size(), "Sprache:");
    folder.Write("de.lng", german);
    ASSERT_TRUE(ChooseAgainFromTheOpenList(vkt, Control::ComboBox3));
    EXPECT_TRUE(WaitFor([&] { return vkt.Text(Control::Label8) == "Sprache:"; })) << vkt.Text(Control::Label8);

    vkt.Click(Control::Button5);
    vkt.Click(Control::CheckBox2);  // no backup: the destination field takes proposals
    vkt.Type(Control::FilenameEdit1, "C:\\in\\letter.txt");
    // A name of the user's own replaces any earlier proposal, so the expected name can only come
    // from a new one.
    vkt.Type(Control::FilenameEdit2, "C:\\in\\mine.txt");
    ASSERT_TRUE(ChooseAgainFromTheOpenList(vkt, Control::ComboBox2));
    EXPECT_TRUE(WaitFor([&] { return vkt.Text(Control::FilenameEdit2) == "C:\\in\\letter.cp866.txt"; }))
        << vkt.Text(Control::FilenameEdit2);
}

// Keys pressed as the keyboard presses them, into the window in front.
void PressWith(WORD modifier, WORD key) {
    INPUT inputs[4]{};
    // Modifier down, key down, key up, modifier up: the entries from index 2 on are the releases,
    // so the modifier is held during the whole key press.
    const WORD order[] = {modifier, key, key, modifier};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = order[i];
        inputs[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    // SendInput changes the real keyboard state, so the program sees the modifier as held. One
    // call for all four events keeps other input from slipping between them.
    SendInput(4, inputs, sizeof(INPUT));
}

// Enter with Shift, Ctrl or Alt presses nothing: neither the focused button nor Convert.
TEST_F(Win32WindowTest, EnterWithAModifierPressesNothing) {
    folder.Write("in.txt", kIn1251);
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    SetForegroundWindow(vkt.Window);
    // SendInput types into whatever window is in front, so no key may be sent before this one is
    // there.
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == vkt.Window; }));
    vkt.Type(Control::FilenameEdit1, folder.Path("in.txt"));
    vkt.Click(Control::CheckBox2);
    ASSERT_TRUE(IsWindowEnabled(vkt.Item(Control::Button1)));
    const std::string output = vkt.Text(Control::FilenameEdit2);
    for (const WORD modifier : {VK_SHIFT, VK_CONTROL}) {
        PressWith(modifier, VK_RETURN);
        // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
        // wrongly started conversion time to show.
        std::this_thread::sleep_for(500ms);
        // The field holds a full path while the folder is asked by file name, so the part after
        // the last backslash is cut out: "in.cp866.txt" from a path that ends in "\in.cp866.txt".
        EXPECT_FALSE(folder.Exists(output.substr(output.find_last_of('\\') + 1))) << modifier;
        EXPECT_EQ(vkt.Caption(), "vkt 1.5.8");
    }
    vkt.Press(VK_TAB);  // ... and on a focused button
    vkt.Press(VK_TAB);
    vkt.Press(VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return vkt.Focused() == vkt.Item(Control::Button3); })) << vkt.Focused();
    PressWith(VK_SHIFT, VK_RETURN);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(vkt.Caption(), "vkt 1.5.8");
    // The counter-check: with the same focus, the plain key works, so it was Shift that kept the
    // button from being pressed.
    vkt.Press(VK_RETURN);  // Enter alone presses it
    EXPECT_TRUE(WaitFor([&] { return vkt.Caption() == "vkt 1.5.8 - Options"; })) << vkt.Caption();
}

// The open list is as wide as its entries, within the screen.
TEST_F(Win32WindowTest, OpenListsAreAsWideAsTheirEntries) {
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    for (const Control list : {Control::ComboBox1, Control::ComboBox2}) {
        // The width can be asked for while the list is closed, so nothing has to be opened.
        const auto dropped = vkt.Send(vkt.Item(list), CB_GETDROPPEDWIDTH, 0, 0);
        EXPECT_GT(dropped, vkt.Place(list).right - vkt.Place(list).left) << ControlName(list);
        EXPECT_LE(dropped, GetSystemMetrics(SM_CXSCREEN)) << ControlName(list);
    }
}

// The pixels of a control on the screen.
std::vector<COLORREF> PixelsOf(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    // Reads from the screen and not from the control, so the result is what the user sees,
    // including anything that lies over the control.
    HDC screen = GetDC(nullptr);
    std::vector<COLORREF> pixels;
    for (LONG y = place.top; y < place.bottom; ++y) {
        for (LONG x = place.left; x < place.right; ++x) pixels.push_back(GetPixel(screen, x, y));
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

// After a language change each caption is drawn whole: as it is drawn when painted anew.
TEST_F(Win32WindowTest, CaptionsAreDrawnWholeAfterALanguageChange) {
    RunningProgram vkt(folder);
    ASSERT_NE(vkt.Window, nullptr);
    vkt.Click(Control::Button3);
    ASSERT_TRUE(vkt.Choose(Control::ComboBox3, "ru.lng"));
    ASSERT_TRUE(WaitFor([&] { return vkt.Text(Control::Label9) == "Символ по умолчанию:"; })) << vkt.Text(Control::Label9);
    // The text is set before the painting has to be finished, so the first picture is taken only
    // after a pause.
    std::this_thread::sleep_for(500ms);
    for (const Control label : {Control::Label8, Control::Label9, Control::Label1}) {
        // Taken before the forced repaint, which would hide a caption left half drawn by the
        // language change.
        const auto shown = PixelsOf(vkt.Item(label));
        RedrawWindow(vkt.Item(label), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(shown == PixelsOf(vkt.Item(label))) << ControlName(label);
    }
}
}  // namespace
}  // namespace vkt
