/*
 * Both functions take an empty User to mean a single folder; paths are plain concatenations, so a
 * folder lacking its final separator gives a wrong path.
 */
#include "charsets/DataFolders.h"

namespace vkt {

std::vector<std::string> DataFolders::SearchOrder() const {
    if (User.empty()) return {Program};
    return {User, Program};
}

std::string LocateDataFile(FileSystem& files, const DataFolders& folders, std::string_view name) {
    if (!folders.User.empty()) {
        std::string path = folders.User + std::string(name);
        if (files.FileExists(path)) return path;
    }
    return folders.Program + std::string(name);
}

}  // namespace vkt
