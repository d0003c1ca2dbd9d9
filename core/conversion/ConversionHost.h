// The window operations that a conversion needs. The window implements them with its
// widgets, the command-line tool on a terminal, the tests with a recorder.
#pragma once

#include <cstdint>
#include <string>

namespace vkt {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void SetProgressMax(std::uint64_t maximum) = 0;
    // Reads the position, adds the step and sets the sum; a position past the maximum
    // shows as a full bar.
    virtual void AdvanceProgress(std::uint64_t step) = 0;
};

// OkCancelCautious asks about a change that may be unwanted: Cancel is the default button, so
// that Enter changes nothing.
enum class QuestionButtons { Ok, OkCancel, OkCancelCautious, RetryCancel };
enum class [[nodiscard]] QuestionAnswer { Ok, Cancel, Retry };

// What went wrong with a file, for a host that words its own messages (the command line);
// the window shows the message text it is given.
enum class FileFailure {
    None,             // the message is not about a failure of a file
    SourceMissing,    // no file under the source's name
    SourceFolder,     // the source's name is a folder's
    SourceOpen,
    SourceUnwritable, // in place: the source may be read but not replaced
    Read,
    Create,           // the destination
    CreateTemporary,  // Other: the folder it was to be made in
    Write,
    DeleteTemporary,
    DeleteBackup,     // an older backup stands in the way of the original
    SaveOriginal,     // Other: the backup's name
    RestoreOriginal,  // File: the backup, Other: the name it was to return to
    Replace,          // the source could not be replaced by its converted text
};

// What a message is about: the file, and the system's reason where it gave one
// ("Permission denied"). The window shows the message text alone; the command line adds both.
struct MessageSubject {
    std::string File;
    std::string Reason;
    FileFailure Failure = FileFailure::None;
    std::string Other{};
    // The system said that another program has the file open (or locked) at the moment.
    bool HeldOpen = false;
};

class ConversionHost : public ProgressSink {
public:
    virtual void ResetProgress() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void SetConvertEnabled(bool enabled) = 0;
    // The plain message: the text, one OK button, the application title as caption.
    virtual void ShowMessage(const std::string& text) = 0;
    // The box with its own caption and buttons, owned by the window.
    virtual QuestionAnswer AskQuestion(const std::string& text, const std::string& caption,
                                       QuestionButtons buttons) = 0;

    virtual void ShowMessageAbout(const MessageSubject& subject, const std::string& text) {
        static_cast<void>(subject);
        ShowMessage(text);
    }
    virtual QuestionAnswer AskQuestionAbout(const MessageSubject& subject, const std::string& text,
                                            const std::string& caption, QuestionButtons buttons) {
        static_cast<void>(subject);
        return AskQuestion(text, caption, buttons);
    }
};

}  // namespace vkt
