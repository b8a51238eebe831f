#pragma once

#include <QDialog>

namespace tarvik::trace {

// The About box (dialog 100): the program's name and version, its maker, and where to find
// help. Its links open in the desktop's browser and mail program.
class CAboutDlg final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kTemplateId = 100;

    explicit CAboutDlg(QWidget* parent);
};

}  // namespace tarvik::trace
