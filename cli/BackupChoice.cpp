/*
 * Settles how originals are kept and under what suffix, each choice made from an option, else from
 * a variable's value that the caller passes in, else from a default. The two choices do not depend
 * on each other. A refused value gives nullopt and a message in problem, which is otherwise left
 * as it was.
 */
#include "cli/BackupChoice.h"

#include <array>
#include <string_view>

namespace vkt {
namespace {

struct Word {
    std::string_view Text;
    BackupControl Control;
};

constexpr std::array kWords = {
    Word{"simple", BackupControl::Simple},     Word{"never", BackupControl::Simple},
    Word{"numbered", BackupControl::Numbered}, Word{"t", BackupControl::Numbered},
    Word{"existing", BackupControl::Existing}, Word{"nil", BackupControl::Existing},
};

// An exact word, or a beginning that the words of only one method have.
std::optional<BackupControl> Named(std::string_view text) {
    std::optional<BackupControl> found;
    for (const auto& word : kWords) {
        if (word.Text == text) return word.Control;
        if (!text.empty() && word.Text.starts_with(text)) {
            // A beginning shared by two methods is refused: "n" fits never (simple) and then
            // numbered, while "ne" fits only never and gives simple.
            if (found && *found != word.Control) return std::nullopt;
            found = word.Control;
        }
    }
    return found;
}

bool HoldsSeparator(std::string_view suffix) {
#ifdef _WIN32
    // Both slashes separate folders on Windows; elsewhere a backslash is an ordinary character of
    // a file name.
    return suffix.find_first_of("/\\") != std::string_view::npos;
#else
    return suffix.find('/') != std::string_view::npos;
#endif
}

}  // namespace

std::optional<BackupControl> ChooseBackupControl(const std::string& control, const char* versionControl,
                                                 std::string& problem) {
    // An empty CONTROL counts as not given, so the variable is asked next.
    const bool fromVariable = control.empty();
    const std::string text = fromVariable ? (versionControl == nullptr ? "" : versionControl) : control;
    if (text.empty()) return BackupControl::Simple;
    if (const auto named = Named(text)) return named;
    problem = (fromVariable ? "VERSION_CONTROL=" : "--backup=") + text +
              ": the backup method is simple (never), numbered (t) or existing (nil)" +
              (text == "none" || text == "off" ? "; to convert in place without a backup use -i" : "");
    return std::nullopt;
}

std::optional<std::string> ChooseBackupSuffix(const std::optional<std::string>& given, const char* simpleBackupSuffix,
                                              std::string& problem) {
    const bool fromVariable = !given;
    const std::string suffix = given ? *given : (simpleBackupSuffix == nullptr ? "" : simpleBackupSuffix);
    // Only an empty variable counts as unset; an empty --suffix= goes on to the message below.
    if (fromVariable && suffix.empty()) return kDefaultBackupSuffix;
    if (!suffix.empty() && !HoldsSeparator(suffix)) return suffix;
    problem = (fromVariable ? "SIMPLE_BACKUP_SUFFIX=" : "--suffix=") + suffix +
              ": the backup suffix is added to each SOURCE's name; it cannot be empty or hold a /";
    return std::nullopt;
}

}  // namespace vkt
