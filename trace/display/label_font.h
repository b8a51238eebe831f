#pragma once

#include <QFont>

namespace tarvik::trace {

// The small plain face of the second-mark labels, never antialiased. Needs a GUI application
// object, as every font does.
QFont MakeLabelFont();

}  // namespace tarvik::trace
