#pragma once

namespace tarvik::trace {

// The main window's width at start: wide enough for the whole toolbar (`toolbarWidth`, with the
// window's own frame), at least `usual`, within the window's limits and the room the screen
// offers (`screenWidth`), so the sensor box is not put in the toolbar's overflow where it fits.
int StartWidth(int toolbarWidth, int usual, int smallest, int largest, int screenWidth);

}  // namespace tarvik::trace
