// The subjects of the messages about failed file operations: what failed, on which file, and
// the system's reason, taken right after the failure.
#pragma once

#include <string>

#include "conversion/ConversionHost.h"
#include "io/FileSystem.h"

namespace vkt {

// other: the second name the failure is about (see FileFailure).
MessageSubject FailureOf(FileFailure failure, const std::string& file, const FileSystem& files,
                         const std::string& other = {});
// A read or write of an open file.
MessageSubject FailureOf(FileFailure failure, const std::string& file, const FileHandle& handle);
// A source that FileExists did not find: nothing under its name, or a folder.
MessageSubject MissingSourceOf(const std::string& file, FileSystem& files);

}  // namespace vkt
