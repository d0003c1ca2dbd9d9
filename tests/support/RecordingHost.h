// A conversion host that records every window operation and answers questions from a
// script (OK when the script is empty).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "conversion/ConversionHost.h"

namespace vkt::test {

struct Question {
    std::string Text;
    std::string Caption;
    QuestionButtons Buttons;
};

class RecordingHost : public ConversionHost {
public:
    void SetProgressMax(std::uint64_t maximum) override;
    void AdvanceProgress(std::uint64_t step) override;
    void ResetProgress() override;
    void SetCaption(const std::string& caption) override;
    void SetBusyCursor(bool busy) override;
    void SetConvertEnabled(bool enabled) override;
    void ShowMessage(const std::string& text) override;
    QuestionAnswer AskQuestion(const std::string& text, const std::string& caption, QuestionButtons buttons) override;
    void ShowMessageAbout(const MessageSubject& subject, const std::string& text) override;
    QuestionAnswer AskQuestionAbout(const MessageSubject& subject, const std::string& text, const std::string& caption,
                                    QuestionButtons buttons) override;

    std::deque<QuestionAnswer> Answers;
    std::vector<std::string> Messages;
    std::vector<Question> Questions;
    std::vector<MessageSubject> Subjects;  // of every message and question that names one
    std::vector<std::string> Events;  // every operation in order, for checks of the busy state
    std::uint64_t ProgressMax = 0;
    std::uint64_t Position = 0;
    std::uint64_t HighestPosition = 0;
    std::string Caption = "vkt 1.5.8";
    bool Busy = false;
    bool ConvertEnabled = true;
};

}  // namespace vkt::test
