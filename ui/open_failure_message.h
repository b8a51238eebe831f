#pragma once

#include <QString>

#include "platform/open_failure.h"
#include "ui/prompts.h"

namespace tarvik::ui {

// Tells the user, in a message box owned by `owner`, that the chosen sensor could not be opened
// and why.
void ShowOpenFailure(Prompts& prompts, QWidget* owner, const QString& serial,
                     const platform::OpenFailure& failure);

}  // namespace tarvik::ui
