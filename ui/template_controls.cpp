/*
 * Creates widgets at fixed pixel positions, without layouts, and names them by their decimal
 * identifier. The parent owns each widget, so callers must not delete the returned pointer while
 * expecting the parent to keep it.
 */
#include "ui/template_controls.h"

#include <QComboBox>
#include <QLabel>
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

QLabel* MakeLabel(const QString& text, const QRect& rect, Qt::Alignment alignment,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(alignment);
    return label;
}

QLabel* MakeLabel(const QString& text, int id, const QRect& rect, Qt::Alignment alignment,
                  QWidget* parent) {
    QLabel* label = MakeLabel(text, rect, alignment, parent);
    // Labels made through the other overload keep an empty object name and cannot be found by
    // number.
    label->setObjectName(IdName(id));
    return label;
}

QComboBox* MakeDropDownList(int id, const QRect& rect, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(IdName(id));
    // Ignores rect.height(): a 100 by 80 rect with a hint of 25 gives a 100 by 25 box.
    list->setGeometry(rect.x(), rect.y(), rect.width(), list->sizeHint().height());
    return list;
}

}  // namespace tarvik::ui
