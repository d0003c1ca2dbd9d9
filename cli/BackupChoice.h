// --backup=CONTROL and the VERSION_CONTROL variable, read as GNU cp and mv read them:
// "simple" or "never", "numbered" or "t", "existing" or "nil", each also shortened to a
// beginning that only one of them has. Without either, the original is kept as NAME.bak.
// --suffix=SUFFIX (-S) and the SIMPLE_BACKUP_SUFFIX variable give another suffix than ".bak".
#pragma once

#include <optional>
#include <string>

#include "conversion/ConversionRequest.h"

namespace vkt {

// The method that CONTROL (given with --backup=) names, else the variable's value (when it
// is set and not empty), else simple; nullopt for a word that names none of them, with the
// message in problem.
std::optional<BackupControl> ChooseBackupControl(const std::string& control, const char* versionControl,
                                                 std::string& problem);

// The suffix given with --suffix (nullopt when it was not), else the variable's value (when it is
// set and not empty), else ".bak"; nullopt for an empty suffix or one that holds a folder
// separator, which would put the backup elsewhere than beside its file, with the message in problem.
std::optional<std::string> ChooseBackupSuffix(const std::optional<std::string>& given, const char* simpleBackupSuffix,
                                              std::string& problem);

}  // namespace vkt
