/*
 * Implements the prompts with blocking Qt dialogs; it holds no state, so one object can serve any
 * number of owners in turn.
 */
#pragma once

#include "ui/prompts.h"

namespace tarvik::ui {

class QtPrompts final : public Prompts {
  public:
    MessageAnswer ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                              MessageButtons buttons, MessageIcon icon) override;
    QString AskSaveFileName(QWidget* owner, const FileFilter& filter) override;
    QString AskOpenFileName(QWidget* owner, const FileFilter& filter) override;
};

}  // namespace tarvik::ui
