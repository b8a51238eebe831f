#pragma once

#include <QIcon>

namespace tarvik::tilt {

// The program's window icon: a tilted level on the title colour, drawn at the usual sizes.
QIcon MakeSlantraIcon();

}  // namespace tarvik::tilt
