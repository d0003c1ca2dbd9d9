// Standard input and output as two files of the run's file system, so that a pipe goes
// through the same conversion run as a file. Two names stand for them; every other name is
// passed to the file system below.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "io/ForwardingFileSystem.h"

namespace vkt {

inline constexpr const char* kStandardInputName = "(standard input)";
inline constexpr const char* kStandardOutputName = "(standard output)";

// "-" on the command line.
bool IsStandardStream(const std::string& argument);
// A file given by one of the two names above becomes "./NAME", so that only "-" stands for
// a stream.
std::string ApartFromTheStreams(const std::string& argument);
std::string SourceNameOf(const std::string& argument);
std::string DestinationNameOf(const std::string& argument);

// What standard input (or a pipe or device named as a source) gave so far, up to a limit, so that a handle opened later reads the
// same text again: a detection reads its sample, and the conversion then reads it whole.
struct InputReplay {
    FileHandlePtr Input;
    std::string Kept;  // the first bytes read, at most the limit
    std::size_t Limit = 0;
    bool Ended = false;
};

// A source that is no file (a pipe, /dev/stdin, a device) is read once, as standard input is:
// opening it again reads the bytes kept from the first time, then the rest of the stream.
class StandardStreams final : public ForwardingFileSystem {
public:
    // replayLimit: how many of the first bytes of standard input can be read again.
    StandardStreams(FileSystem& files, std::size_t replayLimit);

    bool FileExists(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    FileHandlePtr OpenForReading(const std::string& path) override;
    FileHandlePtr Create(const std::string& path) override;
    bool MayWrite(const std::string& path) override;
    std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override;
    bool CopyPermissions(const std::string& model, const std::string& file) override;
    bool GiveNewFilePermissions(const std::string& model, const std::string& file) override;
    FileHandlePtr OpenForWritingOnly(const std::string& path) override;
    std::optional<FileStamp> StampOf(const std::string& path) override;
    bool IsOtherThanFile(const std::string& path) override;
    bool ReplaceFile(const std::string& from, const std::string& to) override;
    bool LinkOrMove(const std::string& path, const std::string& to) override;
    std::optional<std::string> ResolveLink(const std::string& path) override;
    bool SameFile(const std::string& a, const std::string& b) override;
    bool WriteFileAtomically(const std::string& path, const std::string& content) override;
    std::string FailureReason() const override;
    bool FailureHeldOpen() const override;

private:
    // True for a name of a stream, and notes that this operation concerned one.
    bool IsStream(const std::string& path);
    // Something that can be read but is neither a file nor a folder stands under the name.
    bool IsNamedStream(const std::string& path);

    InputReplay input_;
    std::map<std::string, InputReplay> named_;  // the named streams opened so far
    bool lastOnStream_ = false;
};

}  // namespace vkt
