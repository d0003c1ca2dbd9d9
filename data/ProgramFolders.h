// Where the program's files are, decided in one place for the window and vkt-convert.
//
// A program folder that its user owns (the build folder, an unpacked archive) holds
// everything: the shipped code tables and language files, the user's own ones beside them,
// and "dovo.ini". Installed for all users (cmake --install leaves a marker file in the
// program folder; a folder the user cannot write counts the same), the program folder only
// ships files, and each user has two folders of their own: "dovo.ini" in
// $XDG_CONFIG_HOME/vkt/ (default ~/.config/vkt/), their own *.tab and *.lng in
// $XDG_DATA_HOME/vkt/ (default ~/.local/share/vkt/), where a file takes the place of a
// shipped one of the same name. Windows keeps everything in the program folder.
#pragma once

#include <string>

#include "charsets/DataFolders.h"
#include "io/FileSystem.h"

namespace vkt {

// Left in the program folder by the installation.
inline constexpr const char* kInstalledMarkerName = "installed-for-all-users";

struct ProgramFolders {
    DataFolders Data;      // code tables and language files, the user's folder first
    std::string Settings;  // the folder of "dovo.ini", ending in the separator

    const std::string& Program() const { return Data.Program; }
};

// The variables of the environment that decide the per-user folders, empty when unset.
struct UserEnvironment {
    std::string Home;
    std::string ConfigHome;  // XDG_CONFIG_HOME
    std::string DataHome;    // XDG_DATA_HOME
};

// Read once by the program entry and passed on as a value.
UserEnvironment ReadUserEnvironment();

// Everything in the one folder, as in a program folder that its user owns.
ProgramFolders FoldersInProgramDir(const std::string& programDir);

// The per-user folders of an installed program (they need not exist yet); the program
// folder alone when the environment names no usable home.
ProgramFolders PerUserFolders(const std::string& programDir, const UserEnvironment& environment);

// The program folder is installed for all users: it holds the marker, or it cannot be written.
bool InstalledForAllUsers(FileSystem& files, const std::string& programDir);

// The folders for this program folder and this user.
ProgramFolders LocateProgramFolders(FileSystem& files, const std::string& programDir,
                                    const UserEnvironment& environment);

}  // namespace vkt
