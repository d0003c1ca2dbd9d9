#include "data/ProgramFolders.h"

#include <cstdlib>

namespace vkt {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string{};
}

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are
// invalid and ignored), else the default under the home folder; empty when neither exists.
std::string BaseFolder(const std::string& variable, const std::string& home, const char* defaultUnderHome) {
    if (variable.starts_with('/')) return WithSeparator(variable);
    if (!home.starts_with('/')) return {};
    return WithSeparator(home) + defaultUnderHome;
}

}  // namespace

UserEnvironment ReadUserEnvironment() {
    return {Variable("HOME"), Variable("XDG_CONFIG_HOME"), Variable("XDG_DATA_HOME")};
}

ProgramFolders FoldersInProgramDir(const std::string& programDir) { return {{programDir, ""}, programDir}; }

ProgramFolders PerUserFolders(const std::string& programDir, const UserEnvironment& environment) {
    const std::string config = BaseFolder(environment.ConfigHome, environment.Home, ".config/");
    const std::string data = BaseFolder(environment.DataHome, environment.Home, ".local/share/");
    if (config.empty() || data.empty()) return FoldersInProgramDir(programDir);
    return {{programDir, data + "vkt/"}, config + "vkt/"};
}

bool InstalledForAllUsers(FileSystem& files, const std::string& programDir) {
#ifdef _WIN32
    (void)files;
    (void)programDir;
    return false;  // Windows keeps everything in the program folder
#else
    return files.FileExists(programDir + kInstalledMarkerName) || !FolderIsWritable(programDir);
#endif
}

ProgramFolders LocateProgramFolders(FileSystem& files, const std::string& programDir,
                                    const UserEnvironment& environment) {
    if (!InstalledForAllUsers(files, programDir)) return FoldersInProgramDir(programDir);
    return PerUserFolders(programDir, environment);
}

}  // namespace vkt
