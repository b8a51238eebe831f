#pragma once

#include <QPixmap>

// The recorder's 16 x 16 menu pictures, drawn in code.
namespace tarvik::recorder {

// A disk; a list with a disk; a red cross.
QPixmap DrawDiskBitmap();
QPixmap DrawListDiskBitmap();
QPixmap DrawCrossBitmap();

}  // namespace tarvik::recorder
