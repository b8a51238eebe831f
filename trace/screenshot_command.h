#pragma once

#include <QImage>

#include "ui/prompts.h"

class QWidget;

namespace tarvik::trace {

// The Screenshot command: asks whether to save, asks for a name (".jpg" appended when it has
// none), and saves the whole `surface` in the format the name's extension gives. A failed save
// is told with its reason; a cancel anywhere ends the command silently. `surface` is only read.
void SaveScreenshot(ui::Prompts& prompts, QWidget* owner, const QImage& surface);

}  // namespace tarvik::trace
