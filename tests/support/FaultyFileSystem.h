// The real file system with faults put in on request: refused opens, deletes and renames,
// and files whose reads or writes fail after a number of bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "FileSystem.h"

namespace vkt::test {

class FaultyFileSystem : public FileSystem {
public:
    FaultyFileSystem();

    // Opening these names for reading and writing fails, as for a read-only file.
    std::set<std::string> ReadOnlyNames;
    int FailingDeletes = 0;   // the next n deletes fail
    int FailingRenames = 0;   // the next n renames fail
    std::optional<std::uint64_t> ReadFailsAfter;   // sources opened by OpenExisting
    std::optional<std::uint64_t> WriteFailsAfter;  // outputs made by Create and CreateLocked
    // Called after the given number of bytes were written to an output, e.g. to change the
    // source while it is converted.
    std::uint64_t CallbackAfterWritten = 0;
    std::function<void()> OnWritten;

    bool FileExists(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    FileHandlePtr OpenExisting(const std::string& path) override;
    FileHandlePtr OpenForReading(const std::string& path) override;
    FileHandlePtr Create(const std::string& path) override;
    FileHandlePtr CreateLocked(const std::string& path) override;
    bool SameFile(const std::string& a, const std::string& b) override;
    std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) override;
    bool WriteFileAtomically(const std::string& path, const std::string& content) override;
    std::string CurrentDirectory() override;

private:
    FileHandlePtr WrapOutput(FileHandlePtr handle);
    std::unique_ptr<FileSystem> real_;
};

}  // namespace vkt::test
