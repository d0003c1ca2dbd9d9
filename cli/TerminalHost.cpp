/*
 * Shows a conversion's messages, questions and progress on one output stream. The bar or the count
 * is redrawn in place on an unfinished line, and shownPercent_ records what stands there, with -1
 * for nothing. Messages therefore end that line first, and the next progress step draws a fresh
 * one. Questions are not put to the user: they are printed where needed and answered from the
 * options and the buttons.
 */
#include "cli/TerminalHost.h"

#include "cli/ConsoleText.h"
#include "cli/FailureText.h"
#include "cli/TerminalText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vkt {

namespace {

constexpr int kBarWidth = 40;
constexpr const char* kPrefix = "vkt-convert: ";

// Each LF CR pair of a message text ends a line.
std::vector<std::string> TextLines(const std::string& text) {
    // Starting with one empty line makes an empty text still give one line of output. A lone LF or
    // CR stays in its line and is escaped later.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\r') {
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

}  // namespace

std::string TerminalLines(const MessageSubject& subject, const std::string& text) {
    const std::string lead = kPrefix + (subject.File.empty() ? std::string{} : QuotedForTerminal(subject.File) + ": ");
    // When FailureText has wording for the subject, that single line replaces the text passed in.
    if (const std::string failure = FailureText(subject); !failure.empty()) {
        // "Is a directory" would only repeat the text of a folder.
        const bool bare = subject.Reason.empty() || subject.Failure == FileFailure::SourceFolder;
        const std::string reason = bare ? std::string{} : " (" + EscapedForTerminal(subject.Reason) + ")";
        return lead + failure + reason + "\n";
    }
    std::string out;
    const auto lines = TextLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lead + EscapedForTerminal(lines[i]);
        if (i == 0 && !subject.Reason.empty()) out += " (" + EscapedForTerminal(subject.Reason) + ")";
        out += '\n';
    }
    return out;
}

// The stream is borrowed: it is not closed here and has to outlive the host.
TerminalHost::TerminalHost(TerminalOptions options, std::FILE* err) : options_(options), err_(err) {}

// Draws at once, so an empty bar is visible before the first step.
void TerminalHost::SetProgressMax(std::uint64_t maximum) {
    maximum_ = maximum;
    knownMaximum_ = true;
    DrawBar();
}

void TerminalHost::AdvanceProgress(std::uint64_t step) {
    position_ += step;
    DrawBar();
}

void TerminalHost::ResetProgress() {
    // The line is ended before the state is cleared, so the next file's bar starts below this one.
    // maximum_ keeps its old value, which is not read while knownMaximum_ is false.
    FinishBar();
    position_ = 0;
    knownMaximum_ = false;
}

// Calling it twice writes only one line end, as the first call sets shownPercent_ to -1.
void TerminalHost::FinishBar() {
    if (shownPercent_ >= 0) std::fputs("\n", err_);
    shownPercent_ = -1;
}

void TerminalHost::DrawBar() {
    if (!options_.ShowProgress) return;
    if (!knownMaximum_) return DrawCount();
    const std::uint64_t position = std::min(position_, maximum_);
    // A maximum of 0 counts as complete, which also avoids a division by zero. Position 3 of 8
    // gives 37 percent, and 37 * 40 / 100 fills 14 of the 40 places.
    const int percent = maximum_ == 0 ? 100 : static_cast<int>(position * 100 / maximum_);
    // Many small steps leave the percentage unchanged; they write nothing.
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    const int filled = percent * kBarWidth / 100;
    std::fprintf(err_, "\r[%s%s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kBarWidth - filled), ' ').c_str(), percent);
    std::fflush(err_);
}

// A source without a size (a pipe): how much of it was read, in whole MiB.
void TerminalHost::DrawCount() {
    // The shift divides by 1048576, so 5 MiB and a half shows as 5. The cap keeps the value within
    // an int.
    const auto mebibytes = static_cast<int>(std::min<std::uint64_t>(position_ >> 20, INT32_MAX));
    if (mebibytes == shownPercent_) return;
    shownPercent_ = mebibytes;
    std::fprintf(err_, "\r%d MiB read", mebibytes);
    std::fflush(err_);
}

void TerminalHost::ShowMessage(const std::string& text) { ShowMessageAbout({}, text); }

QuestionAnswer TerminalHost::AskQuestion(const std::string& text, const std::string& caption,
                                         QuestionButtons buttons) {
    return AskQuestionAbout({}, text, caption, buttons);
}

void TerminalHost::ShowMessageAbout(const MessageSubject& subject, const std::string& text) {
    // Without this the message would continue on the bar's line.
    FinishBar();
    WriteText(err_, TerminalLines(subject, text));
    std::fflush(err_);
}

QuestionAnswer TerminalHost::AskQuestionAbout(const MessageSubject& subject, const std::string& text,
                                              const std::string&, QuestionButtons buttons) {
    // The only OK-and-Cancel question is the overwrite question, said in the command line's
    // own words; nothing is retried here.
    if (buttons == QuestionButtons::OkCancel) {
        if (options_.Overwrite) return QuestionAnswer::Ok;
        // Prints the file name, then "exists already; left as it is (--overwrite replaces it)".
        ShowMessageAbout({subject.File, "--overwrite replaces it"}, "exists already; left as it is");
        return QuestionAnswer::Cancel;
    }
    ShowMessageAbout(subject, text);
    // A RetryCancel question is printed and answered with Cancel, so a caller that loops on Retry
    // stops.
    return buttons == QuestionButtons::Ok ? QuestionAnswer::Ok : QuestionAnswer::Cancel;
}

}  // namespace vkt
