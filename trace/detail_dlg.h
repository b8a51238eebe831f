#pragma once

#include <QFont>
#include <array>
#include <cstdint>

#include "trace/core/min_max_values.h"
#include "trace/tool_window.h"

class QLabel;

namespace tarvik::trace {

// The "Min / Max Values" tool window (template 312): the smallest and largest value seen on
// each axis while measuring, in large type. Controls carry their template identifiers as object
// names.
class CDetailDlg final : public ToolWindow {
    Q_OBJECT

  public:
    static constexpr int kTemplateId = 312;
    static constexpr int kMinXId = 1005;  // 1006 and 1007 for Y and Z
    static constexpr int kMaxXId = 1008;  // 1009 and 1010 for Y and Z

    // Made hidden, every value 0.
    explicit CDetailDlg(QWidget* parent);

    // Called by the measuring tick on its own thread for every new report; each 20th is
    // examined, and the texts whose values changed are written on the window's thread.
    void UpdateMinMax(std::uint16_t x, std::uint16_t y, std::uint16_t z, std::uint16_t modelId);
    // UI thread, only while no tick runs: every value and the report count back to 0.
    void ResetMinMax();

  private:
    void CreateControls();
    void ShowChanges(const MinMaxChanges& changes, unsigned resetsBefore);

    // Both without a lock: the tick's Start and Stop (its thread's start and join) order every
    // UpdateMinMax after and before the UI thread's own use, and ResetMinMax runs only while no
    // tick runs.
    MinMaxValues values_;
    unsigned resets_ = 0;  // a change still queued from before a reset is dropped

    QFont valueFont_;
    std::array<QLabel*, 3> minTexts_{};
    std::array<QLabel*, 3> maxTexts_{};
};

}  // namespace tarvik::trace
