/*
 * Steps that create, delete, rename or replace files hold one lock, which the thread waiting for a
 * stop must also take before it removes the files listed in madeByRun_. Creating a file lists it,
 * and deleting or replacing with it takes it off again. The first successful ReplaceFile or
 * LinkOrMove keeps the lock, so a stop arriving later waits until Finish gives it back.
 */
#include "cli/SignalGuard.h"

namespace vkt {

bool SignalGuard::DeleteFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    const bool deleted = Below().DeleteFile(path);
    if (deleted) madeByRun_.erase(path);
    return deleted;
}

bool SignalGuard::RenameFile(const std::string& from, const std::string& to) {
    return UnderLock([&](FileSystem& below) { return below.RenameFile(from, to); });
}

FileHandlePtr SignalGuard::Create(const std::string& path) {
    std::lock_guard lock(mutex_);
    // A device or a pipe is never the run's to remove.
    const bool isNew = !Below().FileExists(path) && !Below().IsOtherThanFile(path);
    // isNew had to be settled before this call, since afterwards the file exists either way; a
    // destination that was already there is not listed.
    auto file = Below().Create(path);
    if (file && isNew) madeByRun_.insert(path);
    return file;
}

std::optional<TemporaryFile> SignalGuard::CreateTemporaryBeside(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto temporary = Below().CreateTemporaryBeside(path);
    if (temporary) madeByRun_.insert(temporary->Name);
    return temporary;
}

bool SignalGuard::CopyPermissions(const std::string& model, const std::string& file) {
    return UnderLock([&](FileSystem& below) { return below.CopyPermissions(model, file); });
}

bool SignalGuard::GiveNewFilePermissions(const std::string& model, const std::string& file) {
    return UnderLock([&](FileSystem& below) { return below.GiveNewFilePermissions(model, file); });
}

bool SignalGuard::ReplaceFile(const std::string& from, const std::string& to) {
    std::unique_lock lock(mutex_);
    if (!Below().ReplaceFile(from, to)) return false;
    madeByRun_.erase(from);
    Commit(std::move(lock));
    return true;
}

bool SignalGuard::LinkOrMove(const std::string& path, const std::string& to) {
    std::unique_lock lock(mutex_);
    if (!Below().LinkOrMove(path, to)) return false;
    Commit(std::move(lock));
    return true;
}

void SignalGuard::Commit(std::unique_lock<std::recursive_mutex> lock) {
    // Only the first commit is stored. A later one's lock is released with the parameter, which
    // lowers the recursive count but leaves the first hold in place. The mutex belongs to the
    // committing thread, so Finish must run on that same thread.
    if (!committed_.owns_lock()) committed_ = std::move(lock);
}

bool SignalGuard::WriteFileAtomically(const std::string& path, const std::string& content) {
    return UnderLock([&](FileSystem& below) { return below.WriteFileAtomically(path, content); });
}

}  // namespace vkt
