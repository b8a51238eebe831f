#pragma once

#include <QPixmap>

// Quavern's pictures, drawn in code.
namespace tarvik::trace {

enum class ToolbarPicture {
    New,           // a blank sheet
    Open,          // an open folder
    Save,          // a disk
    ShowSettings,  // three traces with a slider
    RecordFile,    // a sheet with a red recording dot
    ShowDetails,   // an axis between its minimum and maximum marks
    ShowSpectrum,  // spectrum bars in the traces' colours
    ShowOverview,  // a long trace envelope under a magnifier's frame
    StartStop,     // a start triangle beside a stop square
    Screenshot,    // a camera
    About,         // a question mark
};

// A 24 x 23 toolbar button picture on a transparent ground.
QPixmap DrawToolbarPicture(ToolbarPicture picture);

}  // namespace tarvik::trace
