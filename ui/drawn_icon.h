#pragma once

#include <QIcon>
#include <QPainter>
#include <functional>

namespace tarvik::ui {

// A program icon at the sizes desktops ask for. `drawArt` draws it once on a 32 x 32 grid;
// each size scales that grid, antialiased, on a transparent pixmap.
QIcon DrawnIcon(const std::function<void(QPainter& painter)>& drawArt);

}  // namespace tarvik::ui
