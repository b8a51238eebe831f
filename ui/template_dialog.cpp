#include "ui/template_dialog.h"

#include <QKeyEvent>

namespace tarvik::ui {

TemplateDialog::TemplateDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

// Only keys the focused control left unused arrive here.
void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tarvik::ui
