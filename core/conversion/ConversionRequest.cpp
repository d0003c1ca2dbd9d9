#include "conversion/ConversionRequest.h"

namespace vkt {

std::string StripQuotes(std::string_view text) {
    if (text.starts_with('"')) text.remove_prefix(1);
    if (text.ends_with('"')) text.remove_suffix(1);
    return std::string(text);
}

std::string BackupNameOf(std::string_view sourceName) { return std::string(sourceName) + ".bak"; }

std::string ChooseBackupName(FileSystem& files, const std::string& sourceName, BackupControl control) {
    const std::string simple = BackupNameOf(sourceName);
    const auto numbered = [&](unsigned number) { return simple + ".~" + std::to_string(number) + "~"; };
    if (control == BackupControl::Simple) return simple;
    if (control == BackupControl::Existing && !files.FileExists(numbered(1))) return simple;
    if (control == BackupControl::Numbered && !files.FileExists(simple)) return simple;
    unsigned number = 1;
    while (files.FileExists(numbered(number))) ++number;
    return numbered(number);
}

}  // namespace vkt
