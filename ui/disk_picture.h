#pragma once

class QPainter;
class QRectF;

namespace tarvik::ui {

// The floppy disk of the Save pictures, filling `box`: a blue body with one corner cut, a white
// shutter with its slot at the top and a grey label at the bottom.
void DrawDisk(QPainter& painter, const QRectF& box);

}  // namespace tarvik::ui
