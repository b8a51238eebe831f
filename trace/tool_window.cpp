#include "trace/tool_window.h"

#include <QHideEvent>

namespace tarvik::trace {

ToolWindow::ToolWindow(QWidget* parent)
    : TemplateDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void ToolWindow::ShowWithoutActivating() {
    show();
}

void ToolWindow::hideEvent(QHideEvent* event) {
    // A dialog without an explicit position is centred over its parent on every show; naming
    // the current one keeps the place the user gave it.
    move(pos());
    TemplateDialog::hideEvent(event);
}

}  // namespace tarvik::trace
