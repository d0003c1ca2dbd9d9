#include "TerminalHost.h"

#include <algorithm>

namespace vkt {

namespace {
constexpr int kBarWidth = 40;
}

std::string TerminalText(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        lines += text[i];
        if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\r') ++i;
    }
    return lines;
}

TerminalHost::TerminalHost(TerminalOptions options, std::FILE* err)
    : options_(options), err_(err) {}

void TerminalHost::SetProgressMax(std::uint64_t maximum) {
    maximum_ = maximum;
    DrawBar();
}

void TerminalHost::AdvanceProgress(std::uint64_t step) {
    position_ += step;
    DrawBar();
}

void TerminalHost::ResetProgress() {
    if (options_.ShowProgress && shownPercent_ >= 0) std::fputs("\n", err_);
    position_ = 0;
    shownPercent_ = -1;
}

void TerminalHost::DrawBar() {
    if (!options_.ShowProgress) return;
    const std::uint64_t position = std::min(position_, maximum_);
    const int percent = maximum_ == 0 ? 100 : static_cast<int>(position * 100 / maximum_);
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    const int filled = percent * kBarWidth / 100;
    std::fprintf(err_, "\r[%s%s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kBarWidth - filled), ' ').c_str(), percent);
    std::fflush(err_);
}

void TerminalHost::ShowMessage(const std::string& text) { std::fprintf(err_, "%s\n", TerminalText(text).c_str()); }

QuestionAnswer TerminalHost::AskQuestion(const std::string& text, const std::string&, QuestionButtons buttons) {
    // The only OK-and-Cancel question is the overwrite question; nothing is retried here.
    if (buttons == QuestionButtons::OkCancel && options_.Overwrite) return QuestionAnswer::Ok;
    ShowMessage(text);
    return buttons == QuestionButtons::Ok ? QuestionAnswer::Ok : QuestionAnswer::Cancel;
}

}  // namespace vkt
