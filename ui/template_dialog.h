#pragma once

#include <QDialog>

class QKeyEvent;

namespace tarvik::ui {

// A program's main dialog, laid out from its template. Enter ends it as OK does unless the
// focused control takes the key itself (a focused button clicks, an open list picks).
class TemplateDialog : public QDialog {
    Q_OBJECT

  public:
    TemplateDialog(QWidget* parent, Qt::WindowFlags flags);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvik::ui
