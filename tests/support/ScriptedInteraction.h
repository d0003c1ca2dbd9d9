// The desktop as the window tests see it: boxes are recorded and answered from a script,
// file dialogs return prepared names, documents and the end of the program are recorded.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/UserInteraction.h"

namespace vkt::test {

struct AskedQuestion {
    std::string Text;
    std::string Caption;
    QuestionButtons Buttons;
};

class ScriptedInteraction : public UserInteraction {
public:
    void SetApplicationTitle(const std::string& title) override { ApplicationTitle = title; }
    void ShowMessage(const std::string& text) override {
        Messages.push_back(text);
        if (WhileMessageShown) WhileMessageShown();
    }
    QuestionAnswer Ask(const std::string& text, const std::string& caption, QuestionButtons buttons) override {
        Questions.push_back({text, caption, buttons});
        if (Answers.empty()) return QuestionAnswer::Ok;
        const auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::optional<std::string> ChooseFileToOpen(const std::string& folder) override {
        DialogFolders.push_back(folder);
        return NextFileName;
    }
    std::optional<std::string> ChooseFileToSave(const std::string& folder) override {
        DialogFolders.push_back(folder);
        return NextFileName;
    }
    bool OpenDocument(const std::string& fileOrUrl) override {
        OpenedDocuments.push_back(fileOrUrl);
        return DocumentsOpen;
    }
    void EndProgram() override { ++EndRequests; }

    std::string ApplicationTitle;
    std::deque<QuestionAnswer> Answers;
    std::optional<std::string> NextFileName;
    bool DocumentsOpen = true;  // whether a program could be started for a document
    std::vector<std::string> Messages;
    std::function<void()> WhileMessageShown;  // what a real box does meanwhile, say take the focus
    std::vector<AskedQuestion> Questions;
    std::vector<std::string> DialogFolders;
    std::vector<std::string> OpenedDocuments;
    int EndRequests = 0;
};

}  // namespace vkt::test
