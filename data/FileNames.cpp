/*
 * Works out where a browse dialog starts from the text of a file-name field. Quotes come off
 * first, then the name is cut after its last separator or kept whole, and a relative result is put
 * under the current folder.
 */
#include "data/FileNames.h"

#include "conversion/ConversionRequest.h"

namespace vkt {
namespace {

bool IsFullPath(std::string_view name) {
    const bool driveLetter = name.size() > 1 && name[1] == ':';
    return name.starts_with('/') || name.starts_with('\\') || driveLetter;
}

std::string FullPath(const std::string& name, const std::string& currentDir) {
    // A full name, or an empty current folder, leaves the name as it is; "docs/a.txt" under
    // "/home" gives "/home/docs/a.txt".
    if (IsFullPath(name) || currentDir.empty()) return name;
    const bool separated = currentDir.ends_with('/') || currentDir.ends_with('\\');
    return currentDir + (separated ? "" : "/") + name;
}

}  // namespace

std::size_t FileNameStart(std::string_view path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string OpenDialogStart(std::string_view fieldText, const std::string& currentDir) {
    const std::string name = StripQuotes(fieldText);
    const std::string folder = name.substr(0, FileNameStart(name));
    return folder.empty() ? currentDir : FullPath(folder, currentDir);
}

std::string SaveDialogStart(std::string_view fieldText, const std::string& currentDir) {
    const std::string name = StripQuotes(fieldText);
    return name.empty() ? currentDir : FullPath(name, currentDir);
}

}  // namespace vkt
