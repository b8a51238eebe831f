#include "ui/template_controls.h"

#include <QPushButton>

namespace tarvik::ui {

QString IdName(int id) {
    return QString::number(id);
}

QPushButton* MakeButton(const QString& text, int id, const QRect& rect, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(IdName(id));
    button->setGeometry(rect);
    return button;
}

}  // namespace tarvik::ui
