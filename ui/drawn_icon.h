#pragma once

#include <QIcon>
#include <QPixmap>
#include <functional>

namespace tarvik::ui {

// A program icon at the sizes desktops ask for, each drawn by `draw` at that size in pixels.
QIcon DrawnIcon(const std::function<QPixmap(int size)>& draw);

}  // namespace tarvik::ui
