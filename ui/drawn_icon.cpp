#include "ui/drawn_icon.h"

namespace tarvik::ui {

QIcon DrawnIcon(const std::function<QPixmap(int size)>& draw) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(draw(size));
    }
    return icon;
}

}  // namespace tarvik::ui
