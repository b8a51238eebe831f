#pragma once

#include <QFont>
#include <array>

#include "trace/core/min_max_values.h"
#include "trace/tool_window.h"

class QLabel;

namespace tarvik::trace {
class UnitChoice;
}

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

    // Shows the values that changed. `resetsThen` is Resets() when the measuring run that
    // counted them began: changes still queued from before a reset are dropped.
    void ShowChanges(const MinMaxChanges& changes, unsigned resetsThen);
    // Every value back to 0, as the counting starts again.
    void ResetMinMax();
    // Shows the values in the units' choice for the run's scale, and follows it. The units
    // must outlive the window.
    void SetUnits(const UnitChoice& units);
    unsigned Resets() const { return resets_; }

  private:
    void CreateControls();
    // The texts of the kept values.
    void ShowValues();

    unsigned resets_ = 0;

    QFont valueFont_;
    std::array<QLabel*, 3> minTexts_{};
    std::array<QLabel*, 3> maxTexts_{};
    QLabel* unitText_ = nullptr;
    const UnitChoice* units_ = nullptr;
    std::array<std::int32_t, 3> min_{};
    std::array<std::int32_t, 3> max_{};
};

}  // namespace tarvik::trace
