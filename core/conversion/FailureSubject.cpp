/*
 * Builds the subject of a failure message from the failure, its file names and the reason that the
 * file system or open handle holds.
 */
#include "conversion/FailureSubject.h"

namespace vkt {

MessageSubject FailureOf(FileFailure failure, const std::string& file, const FileSystem& files,
                         const std::string& other) {
    return {file, files.FailureReason(), failure, other, files.FailureHeldOpen()};
}

MessageSubject FailureOf(FileFailure failure, const std::string& file, const FileHandle& handle) {
    return {file, handle.FailureReason(), failure, {}, false};
}

MessageSubject MissingSourceOf(const std::string& file, FileSystem& files) {
    // Taken before StampOf, so that the reason is that of the failure itself.
    MessageSubject subject = FailureOf(FileFailure::SourceMissing, file, files);
    const auto stamp = files.StampOf(file);
    if (stamp && stamp->Folder) subject.Failure = FileFailure::SourceFolder;
    return subject;
}

}  // namespace vkt
