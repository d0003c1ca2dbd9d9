// The window's logic on a view with no toolkit, with a program folder and a folder of files of
// its own; Start() creates the window as the program does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "tests/window/FakeView.h"
#include "tests/window/HeldWork.h"
#include "window/MainWindowLogic.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"

namespace vkt::test {

class WindowLogicFixture : public ::testing::Test {
protected:
    void Start() {
        logic = std::make_unique<MainWindowLogic>(view, *files, interaction, work, programDir.Path());
        view.Attach(*logic);
        logic->FormCreate();
    }
    // Copies shipped files (code tables, language files) into the program folder.
    void Install(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            programDir.Write(name, ReadWholeFile(std::string(VKT_APPDIR) + "/" + name).value());
        }
    }
    // The place of the source list's entry that ends as given ("<cp1251.tab>"), or -1.
    long EntryOf(const std::string& ending) const {
        const auto& items = view.State(Control::ComboBox1).Items;
        const auto found = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.ends_with(ending); });
        return found == items.end() ? -1 : static_cast<long>(found - items.begin());
    }

    TempFolder programDir;
    TempFolder data;
    std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
    HeldWork work{*files};  // the look-ups run when a test runs them
    FakeView view;
    ScriptedInteraction interaction;
    std::unique_ptr<MainWindowLogic> logic;
};

}  // namespace vkt::test
