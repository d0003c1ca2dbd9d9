/*
 * Works out the name under which an original is kept. ChooseBackupName appends the suffix and,
 * depending on the control, looks through the folder for numbered names and goes one above the
 * highest. It creates no file, so the name isn't reserved. StripQuotes stands apart from this.
 */
#include "conversion/ConversionRequest.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace vkt {

std::string StripQuotes(std::string_view text) {
    // Each end is treated by itself, so an unpaired quote goes too; a lone quote gives an empty
    // text.
    if (text.starts_with('"')) text.remove_prefix(1);
    if (text.ends_with('"')) text.remove_suffix(1);
    return std::string(text);
}

std::string BackupNameOf(std::string_view sourceName, std::string_view suffix) {
    return std::string(sourceName).append(suffix);
}

namespace {

// The highest N of the names "simple.~N~" in simple's folder; 0 when there is none.
unsigned HighestBackupNumber(FileSystem& files, const std::string& simple) {
#ifdef _WIN32
    const auto separator = simple.find_last_of("\\/");
#else
    const auto separator = simple.find_last_of('/');
#endif
    const std::string folder = separator == std::string::npos ? std::string{} : simple.substr(0, separator + 1);
    const std::string prefix = simple.substr(folder.size()) + ".~";
    unsigned highest = 0;
    for (const auto& name : files.NamesBeginning(folder, prefix)) {
        const std::string_view number = std::string_view(name).substr(prefix.size());
        // Allows at most nine digits and the closing tilde, so neither the value nor highest + 1
        // can overflow a 32-bit unsigned.
        if (number.size() < 2 || number.size() > 10 || !number.ends_with('~')) continue;
        unsigned value = 0;
        const auto digits = number.substr(0, number.size() - 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // For "a.bak.~12~" the digits are "12"; "1x" and "012" don't count.
        if (error == std::errc{} && end == digits.data() + digits.size() && digits.front() != '0') {
            highest = std::max(highest, value);
        }
    }
    return highest;
}

}  // namespace

std::string ChooseBackupName(FileSystem& files, const std::string& sourceName, BackupControl control,
                             std::string_view suffix) {
    const std::string simple = BackupNameOf(sourceName, suffix);
    if (control == BackupControl::Simple) return simple;
    const unsigned highest = HighestBackupNumber(files, simple);
    if (control == BackupControl::Existing && highest == 0) return simple;
    if (control == BackupControl::Numbered && highest == 0 && !files.FileExists(simple)) return simple;
    // Gaps aren't filled: with 1 and 3 there, the new number is 4.
    return simple + ".~" + std::to_string(highest + 1) + "~";
}

}  // namespace vkt
