#pragma once

#include <array>

#include "trace/display/axis_display_settings.h"
#include "trace/tool_window.h"

class QLabel;
class QSlider;

namespace tarvik::trace {

// The "Axis and Scale" tool window (template 311): edits the settings every drawing pass reads.
// Each change of a slider or check box takes effect at once and is announced by
// SettingsChanged. Controls carry their template identifiers as object names.
class CToolsDlg final : public ToolWindow {
    Q_OBJECT

  public:
    static constexpr int kTemplateId = 311;
    static constexpr int kPositionXId = 1001;  // 1002 and 1003 for Y and Z
    static constexpr int kShowXId = 1004;      // 1005 and 1006 for Y and Z
    static constexpr int kXScaleId = 1007;
    static constexpr int kYScaleId = 1008;
    static constexpr int kXScaleTextId = 1021;
    static constexpr int kYScaleTextId = 1022;

    // Made hidden, with the settings' initial values.
    explicit CToolsDlg(QWidget* parent);

    const AxisDisplaySettings& Settings() const { return settings_; }

    // The position sliders range over the view's new height; each baseline moves by a quarter of
    // the change and is clamped into the new range. A height of 0 (minimised) changes nothing.
    void FollowViewHeight(int height);

  Q_SIGNALS:
    void SettingsChanged();

  private:
    void CreateControls();
    void OnPositionChanged(std::size_t axis, int row);
    void OnShowClicked(std::size_t axis);
    void OnXScaleChanged(int pixelsPerReport);
    void OnYScaleChanged(int divisor);

    AxisDisplaySettings settings_;
    std::array<QSlider*, 3> positions_{};
    QLabel* xScaleText_ = nullptr;
    QLabel* yScaleText_ = nullptr;
};

}  // namespace tarvik::trace
