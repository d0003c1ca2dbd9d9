// The Win32 view in the test's own process: what cannot be sent from another process (a
// dropped file's handle) and what must not really happen (a browser opening the help page).
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <memory>
#include <vector>

#include "ControlIds.h"
#include "io/FileSystem.h"
#include "ScriptedInteraction.h"
#include "TempFolder.h"
#include "io/WideText.h"
#include "Win32Form.h"

namespace vkt {
namespace {

using test::ScriptedInteraction;
using test::TempFolder;

class Win32FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* table : {"cp1251.tab", "cp866.tab"}) {
            ASSERT_TRUE(CopyFileW(WideFromUtf8(VKT_TESTED_PROGRAM_DIR "/" + std::string(table)).c_str(),
                                  WideFromUtf8(folder.Path(table)).c_str(), FALSE));
        }
        files = MakeSystemFileSystem();
        form = std::make_unique<Win32Form>(GetModuleHandleW(nullptr), *files, interaction, folder.Path());
        ASSERT_NE(form->Handle(), nullptr);
        form->Show(SW_SHOWNORMAL);
    }

    HWND Item(Control control) const { return GetDlgItem(form->Handle(), ControlId(control)); }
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

}  // namespace
}  // namespace vkt
