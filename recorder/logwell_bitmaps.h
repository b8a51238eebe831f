#pragma once

#include <QIcon>
#include <QPixmap>

// The recorder's pictures, drawn in code.
namespace tarvik::recorder {

// 96 x 96: a list sheet with a red recording dot, shown in the dialog.
QPixmap DrawRecordSheetBitmap();

// 16 x 16 menu pictures: a disk; a list with a disk; a red cross.
QPixmap DrawDiskBitmap();
QPixmap DrawListDiskBitmap();
QPixmap DrawCrossBitmap();

// The window icon: the list sheet with its recording dot at the usual sizes.
QIcon MakeLogwellIcon();

}  // namespace tarvik::recorder
