#pragma once

#include <QWidget>
#include <string>

#include "ui/prompts.h"

namespace tarvik::ui {

// When `error` (a configuration file's "FILE:LINE: problem") is not empty: once `window` shows,
// a message box owned by it says so and that the built-in identifiers are used. Each program
// calls it once, at its start, so the message is shown once per run.
void ShowIdentifierErrorWhenShown(Prompts& prompts, QWidget& window, const std::string& error);

}  // namespace tarvik::ui
