#include "ui/win32/Win32UserInteraction.h"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "io/WideText.h"

namespace vkt {
namespace {

// Long enough for the longest Windows path.
constexpr std::size_t kNameBufferLength = 32768;

// The folder part of a path and its last name; a folder, or a path ending in a separator,
// names no file.
std::pair<std::wstring, std::wstring> SplitPath(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {path, std::wstring()};
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return {std::wstring(), path};
    return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

std::optional<std::string> RunFileDialog(HWND owner, const std::wstring& folder, const std::wstring& name,
                                         bool save) {
    std::vector<wchar_t> chosen(kNameBufferLength, L'\0');
    name.copy(chosen.data(), std::min(name.size(), chosen.size() - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // The read-only box hidden, and the process's current folder left as it is; the save
    // dialog does not ask about an existing file (the conversion asks).
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    const BOOL confirmed = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!confirmed) return std::nullopt;
    return Utf8FromWide(chosen.data());
}

}  // namespace

std::wstring BoxText(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\r') {
            shown += "\r\n";
            ++i;
        } else {
            shown += text[i];
        }
    }
    return WideFromUtf8(shown);
}

void Win32UserInteraction::ShowMessage(const std::string& text) {
    MessageBoxW(Owner, BoxText(text).c_str(), WideFromUtf8(ApplicationTitle).c_str(), MB_OK);
}

QuestionAnswer Win32UserInteraction::Ask(const std::string& text, const std::string& caption,
                                         QuestionButtons buttons) {
    UINT type = MB_OK;
    if (buttons == QuestionButtons::OkCancel) type = MB_OKCANCEL;
    if (buttons == QuestionButtons::OkCancelCautious) type = MB_OKCANCEL | MB_DEFBUTTON2;
    if (buttons == QuestionButtons::RetryCancel) type = MB_RETRYCANCEL;
    const int pressed = MessageBoxW(Owner, BoxText(text).c_str(), WideFromUtf8(caption).c_str(), type);
    if (pressed == IDCANCEL) return QuestionAnswer::Cancel;
    return pressed == IDRETRY ? QuestionAnswer::Retry : QuestionAnswer::Ok;
}

std::optional<std::string> Win32UserInteraction::ChooseFileToOpen(const std::string& folder) {
    return RunFileDialog(Owner, WideFromUtf8(folder), std::wstring(), false);
}

std::optional<std::string> Win32UserInteraction::ChooseFileToSave(const std::string& path) {
    const auto [folder, name] = SplitPath(WideFromUtf8(path));
    return RunFileDialog(Owner, folder, name, true);
}

// The shell's default action; a result of 32 or less is its failure.
bool Win32UserInteraction::OpenDocument(const std::string& fileOrUrl) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, nullptr, WideFromUtf8(fileOrUrl).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

// The message loop ends once the current message is handled.
void Win32UserInteraction::EndProgram() { PostQuitMessage(0); }

}  // namespace vkt
