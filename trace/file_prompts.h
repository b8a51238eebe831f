#pragma once

#include <QString>

#include "ui/prompts.h"

class QWidget;

// The questions and messages every command that writes a file shares.
namespace tarvik::trace {

// The save dialog asks before replacing the name as chosen, not the file an appended extension
// leads to: this asks for that one, when it exists. False when the user declines.
bool MayReplaceAppendedName(ui::Prompts& prompts, QWidget* owner, const QString& chosen,
                            const QString& path, const QString& caption);

// "`what` <file>\n<reason>": how a failed file is told.
QString FileFailureText(const QString& what, const QString& file, const QString& reason);

// Tells that a file failed and why, with the stop icon, in the words of FileFailureText.
void ShowFileFailure(ui::Prompts& prompts, QWidget* owner, const QString& caption,
                     const QString& what, const QString& file, const QString& reason);

}  // namespace tarvik::trace
