// A tiny file system of its own (a 64 KiB tmpfs) that fills up, for tests of a full disk.
// Mounting needs the right to mount; without it the test using it skips itself. Windows has
// no such mount: there the tests that need one skip.
#pragma once

#ifndef _WIN32
#include <sys/mount.h>
#endif

#include <string>

#include "tests/support/TempFolder.h"

namespace vkt::test {

class SmallFileSystem {
public:
#ifdef _WIN32
    SmallFileSystem() = default;
#else
    SmallFileSystem() { mounted_ = ::mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, "size=64k") == 0; }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
    }
#endif
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    std::string Path(const std::string& name) const { return folder_.Path(name); }

private:
    TempFolder folder_;
    bool mounted_ = false;
};

}  // namespace vkt::test
