// File names as the window's fields hold them: where the file-name part begins, and where the
// browse dialogs start for a name in a field.
#pragma once

#include <string>
#include <string_view>

namespace vkt {

// The position after the last folder separator ("/" or "\"), 0 when there is none. On Linux a
// backslash can only be part of a file name, so splitting there still stays in the folder.
std::size_t FileNameStart(std::string_view path);

// The folder the Open dialog starts in: the folder of the field's name (one pair of enclosing
// quotes taken off, a relative name taken from the current folder), or the current folder
// when the field is empty.
std::string OpenDialogStart(std::string_view fieldText, const std::string& currentDir);

// What the Save dialog starts with: the field's name as a full path, so that the dialog opens
// in its folder with the name filled in; the current folder when the field is empty.
std::string SaveDialogStart(std::string_view fieldText, const std::string& currentDir);

}  // namespace vkt
