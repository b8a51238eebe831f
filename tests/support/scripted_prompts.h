/*
 * Answers message boxes and file dialogs without a user, so a test can run code that asks
 * questions. Each question is first added to a public record and then answered from the front of a
 * queue that the test fills beforehand. Messages have a queue of their own, while save and open
 * questions share one, so file answers must be queued in the order the program will ask.
 */
#pragma once

#include <deque>
#include <vector>

#include "ui/prompts.h"

namespace tarvik::testing {

// Answers a program's questions as a test tells it and records every one of them.
class ScriptedPrompts final : public ui::Prompts {
  public:
    struct Message {
        QString text;
        QString caption;
        ui::MessageButtons buttons;
        ui::MessageIcon icon;
    };
    struct FileQuestion {
        // True when AskSaveFileName asked, false when AskOpenFileName did.
        bool save;
        ui::FileFilter filter;
    };

    std::vector<Message> messages;
    std::vector<FileQuestion> fileQuestions;
    std::deque<ui::MessageAnswer> messageAnswers;  // Ok when empty
    std::deque<QString> fileAnswers;               // cancelled (empty) when empty

    ui::MessageAnswer ShowMessage(QWidget*, const QString& text, const QString& caption,
                                  ui::MessageButtons buttons, ui::MessageIcon icon) override {
        messages.push_back({text, caption, buttons, icon});
        return Next(messageAnswers, ui::MessageAnswer::Ok);
    }
    QString AskSaveFileName(QWidget*, const ui::FileFilter& filter) override {
        fileQuestions.push_back({true, filter});
        return Next(fileAnswers, QString());
    }
    QString AskOpenFileName(QWidget*, const ui::FileFilter& filter) override {
        fileQuestions.push_back({false, filter});
        return Next(fileAnswers, QString());
    }

  private:
    // Answers are used up one per question, and an exhausted queue gives the fallback from then
    // on.
    template <typename T>
    static T Next(std::deque<T>& answers, T fallback) {
        if (answers.empty()) {
            return fallback;
        }
        // Copied out before the pop, which destroys the front element.
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace tarvik::testing
