/*
 * Takes the place of the window in tests: calls change plain fields that a test can look at, and
 * all but the progress steps also add a line to one list of events, which keeps their order across
 * kinds. Questions are answered at once from a queue the test fills beforehand.
 */
#include "tests/support/RecordingHost.h"

#include <algorithm>

namespace vkt::test {

void RecordingHost::SetProgressMax(std::uint64_t maximum) {
    ProgressMax = maximum;
    Events.push_back("max " + std::to_string(maximum));
}

void RecordingHost::AdvanceProgress(std::uint64_t step) {
    // Steps are not entered in the events. The highest position outlives ResetProgress, so a test
    // can still check afterwards how far the progress went.
    Position += step;
    HighestPosition = std::max(HighestPosition, Position);
}

void RecordingHost::ResetProgress() {
    Position = 0;
    Events.push_back("reset progress");
}

void RecordingHost::SetCaption(const std::string& caption) {
    Caption = caption;
    Events.push_back("caption " + caption);
}

void RecordingHost::SetBusyCursor(bool busy) {
    Busy = busy;
    Events.push_back(busy ? "cursor busy" : "cursor default");
}

void RecordingHost::SetConvertEnabled(bool enabled) {
    ConvertEnabled = enabled;
    Events.push_back(enabled ? "convert enabled" : "convert disabled");
}

void RecordingHost::ShowMessage(const std::string& text) {
    Messages.push_back(text);
    Events.push_back("message " + text);
}

QuestionAnswer RecordingHost::AskQuestion(const std::string& text, const std::string& caption,
                                          QuestionButtons buttons) {
    Questions.push_back({text, caption, buttons});
    Events.push_back("question " + text);
    // Each question uses up one answer, in the order they were queued. Once none are left the
    // answer is Ok, whichever buttons were offered.
    if (Answers.empty()) return QuestionAnswer::Ok;
    const QuestionAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
}

void RecordingHost::ShowMessageAbout(const MessageSubject& subject, const std::string& text) {
    // Only the subject is noted here; the plain call records the rest, so the message appears once
    // in the lists.
    Subjects.push_back(subject);
    ShowMessage(text);
}

QuestionAnswer RecordingHost::AskQuestionAbout(const MessageSubject& subject, const std::string& text,
                                               const std::string& caption, QuestionButtons buttons) {
    Subjects.push_back(subject);
    return AskQuestion(text, caption, buttons);
}

}  // namespace vkt::test
