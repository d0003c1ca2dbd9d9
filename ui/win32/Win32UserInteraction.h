// The desktop's own boxes, dialogs and shell, through the Win32 API.
#pragma once

#include <windows.h>

#include <string>

#include "window/UserInteraction.h"

namespace vkt {

class Win32UserInteraction final : public UserInteraction {
public:
    // Boxes and dialogs are owned by the window once it is set.
    void SetOwner(HWND owner) { Owner = owner; }

    void SetApplicationTitle(const std::string& title) override { ApplicationTitle = title; }
    void ShowMessage(const std::string& text) override;
    QuestionAnswer Ask(const std::string& text, const std::string& caption, QuestionButtons buttons) override;
    std::optional<std::string> ChooseFileToOpen(const std::string& folder) override;
    std::optional<std::string> ChooseFileToSave(const std::string& path) override;
    bool OpenDocument(const std::string& fileOrUrl) override;
    void EndProgram() override;

private:
    HWND Owner = nullptr;
    std::string ApplicationTitle = "vkt";
};

// A message text as a box shows it: each LF CR pair becomes the CR LF of a Windows line break.
std::wstring BoxText(const std::string& text);

}  // namespace vkt
