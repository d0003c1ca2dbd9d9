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

enum class QuestionButtons { Ok, OkCancel, RetryCancel };
enum class QuestionAnswer { Ok, Cancel, Retry };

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
};

}  // namespace vkt
