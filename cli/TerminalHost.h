// The conversion host of the command line: every message goes to standard error as lines
// that begin "vkt-convert: " and name the file they are about, questions are answered from
// the options, and the progress is a bar on a terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "conversion/ConversionHost.h"

namespace vkt {

struct TerminalOptions {
    bool Overwrite = false;     // answer OK to the overwrite question
    bool ShowProgress = false;  // draw a bar on standard error
};

class TerminalHost final : public ConversionHost {
public:
    TerminalHost(TerminalOptions options, std::FILE* err);

    void SetProgressMax(std::uint64_t maximum) override;
    void AdvanceProgress(std::uint64_t step) override;
    void ResetProgress() override;
    void SetCaption(const std::string&) override {}
    void SetBusyCursor(bool) override {}
    void SetConvertEnabled(bool) override {}
    void ShowMessage(const std::string& text) override;
    QuestionAnswer AskQuestion(const std::string& text, const std::string& caption, QuestionButtons buttons) override;
    void ShowMessageAbout(const MessageSubject& subject, const std::string& text) override;
    QuestionAnswer AskQuestionAbout(const MessageSubject& subject, const std::string& text, const std::string& caption,
                                    QuestionButtons buttons) override;

private:
    void DrawBar();
    void DrawCount();
    // Ends the bar's line, so that the next text starts a line of its own.
    void FinishBar();

    TerminalOptions options_;
    std::FILE* err_;
    std::uint64_t maximum_ = 0;
    std::uint64_t position_ = 0;
    bool knownMaximum_ = false;
    int shownPercent_ = -1;  // or the MiB shown without a maximum
};

// A message as the lines of standard error: each line of the text (LF CR ends a line)
// after "vkt-convert: " and the file's name, the system's reason after the first line. A
// failed file operation is one line of the command line's own wording, the reason last.
std::string TerminalLines(const MessageSubject& subject, const std::string& text);

}  // namespace vkt
