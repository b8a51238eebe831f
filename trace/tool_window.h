#pragma once

#include <QString>

#include "ui/template_dialog.h"

class QHideEvent;

namespace tarvik::trace {

// A modeless tool window of the main window: it stays above its parent's window, shows without
// taking the focus, and its close box, Esc and Enter only hide it. It keeps its values and its
// place until it is shown again.
class ToolWindow : public ui::TemplateDialog {
    Q_OBJECT

  public:
    // Named by its template's identifier, sized from the template's dialog units in the font
    // the tool templates share.
    ToolWindow(QWidget* parent, int templateId, const QString& title, int templateWidth,
               int templateHeight);

    // Shows the window where it was last; the focus stays where it is.
    void ShowWithoutActivating();

  protected:
    void hideEvent(QHideEvent* event) override;
};

}  // namespace tarvik::trace
