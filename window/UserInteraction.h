// What the window asks of the desktop: message boxes, the two file dialogs, opening a page
// with the platform's default program, and ending the program. Tests put a recorder here.
#pragma once

#include <optional>
#include <string>

#include "conversion/ConversionHost.h"

namespace vkt {

class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    // The application title, the caption of the plain message from now on.
    virtual void SetApplicationTitle(const std::string& title) = 0;
    // The plain message: the text, one OK button, the application title as caption, no icon.
    // Texts are in the locale's encoding, line breaks as LF CR.
    virtual void ShowMessage(const std::string& text) = 0;
    // A box with its own caption and buttons, owned by the window; returns the button pressed.
    virtual QuestionAnswer Ask(const std::string& text, const std::string& caption, QuestionButtons buttons) = 0;
    // The file dialogs; nullopt when cancelled. The Open dialog starts in the given folder; the
    // Save dialog in the folder of the given path, with its name filled in when it names a
    // file, and it does not ask about overwriting (the conversion asks).
    virtual std::optional<std::string> ChooseFileToOpen(const std::string& folder) = 0;
    virtual std::optional<std::string> ChooseFileToSave(const std::string& path) = 0;
    // A local file or a URL, with the platform's default program; false when no program
    // could be started for it.
    virtual bool OpenDocument(const std::string& fileOrUrl) = 0;
    // Ends the program once the current event is handled, without closing the window first.
    virtual void EndProgram() = 0;
};

}  // namespace vkt
