#include "trace/tool_window.h"

#include <QHideEvent>

#include "ui/dialog_units.h"
#include "ui/requested_font.h"
#include "ui/template_controls.h"

namespace tarvik::trace {

ToolWindow::ToolWindow(QWidget* parent, int templateId, const QString& title, int templateWidth,
                       int templateHeight)
    : TemplateDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(ui::IdName(templateId));
    setWindowTitle(title);
    setFont(ui::FontOfPointSize(QStringLiteral("MS Shell Dlg"), 8));
    setFixedSize(ui::DialogUnits(font()).Size(templateWidth, templateHeight));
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
