#pragma once

#include <QString>

class QWidget;

namespace tarvik::ui {

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Information, Warning, Stop, Question };
enum class MessageAnswer { Ok, Cancel };

// One file-dialog filter: the text shown and the pattern it matches, e.g. "CSV (*.csv) " and
// "*.csv".
struct FileFilter {
    QString description;
    QString pattern;
};

// Every question a program puts to its user goes through here, so that tests can answer
// instead of a person. The Qt implementation shows modal dialogs owned by `owner`.
class Prompts {
  public:
    virtual ~Prompts() = default;

    virtual MessageAnswer ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                      MessageButtons buttons, MessageIcon icon) = 0;
    // A Save-As dialog with no initial name and no default extension that asks before an
    // existing file is overwritten. Empty when the user cancels.
    virtual QString AskSaveFileName(QWidget* owner, const FileFilter& filter) = 0;
    // An Open dialog for an existing file. Empty when the user cancels.
    virtual QString AskOpenFileName(QWidget* owner, const FileFilter& filter) = 0;
};

}  // namespace tarvik::ui
