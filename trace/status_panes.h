#pragma once

#include <QString>
#include <array>

class QLabel;
class QStatusBar;

namespace tarvik::trace {

// The message area's idle text, the framework's own.
inline constexpr char kIdlePaneText[] = "Bereit";

// The five panes of the main window's status bar: pane 0 the message area, whose idle text
// shows whenever no prompt does; panes 1 to 3 the X, Y and Z values; pane 4 the record file.
// Panes 1 to 4 keep the width of their sizing texts whatever they show.
class StatusPanes {
  public:
    static constexpr int kCount = 5;

    // Adds the panes, with their start texts, to `bar`, which owns them.
    explicit StatusPanes(QStatusBar& bar);

    QString Text(int pane) const;
    void SetText(int pane, const QString& text);

  private:
    std::array<QLabel*, kCount> panes_{};
};

}  // namespace tarvik::trace
