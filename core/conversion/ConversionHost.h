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
enum class QuestionAnswer { Ok, Cancel, Retry };

// What a message is about: the file, and the system's reason where it gave one
// ("Permission denied"). The window shows the message text alone; the command line adds both.
struct MessageSubject {
    std::string File;
    std::string Reason;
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
