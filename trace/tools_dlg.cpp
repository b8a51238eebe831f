/*
 * Builds the sliders and check boxes that edit the axis positions, visibility and scales, and
 * keeps their values in one settings object. Each handler writes its field first and then emits
 * SettingsChanged, so a listener reads the new value. FollowViewHeight works the other way: the
 * view's height sets the position sliders' range, and the settings take the resulting values. The
 * controls start from the settings, so both sides agree from the beginning.
 */
#include "trace/tools_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QThread>
#include <algorithm>
#include <utility>

#include "ui/dialog_units.h"
#include "ui/template_controls.h"

namespace tarvik::trace {

namespace {

constexpr int kTemplateWidth = 130;
constexpr int kTemplateHeight = 191;
constexpr int kXScaleMinimum = 1;
constexpr int kXScaleMaximum = 10;
constexpr int kYScaleMinimum = 100;
constexpr int kYScaleMaximum = 1000;

// Both tables are indexed by axis, 0 to 2 for X, Y and Z, in the order of the axis names and of
// the control identifiers counted up from the X one.
constexpr std::array kPositionFields{&AxisDisplaySettings::posX, &AxisDisplaySettings::posY,
                                     &AxisDisplaySettings::posZ};
constexpr std::array kShowFields{&AxisDisplaySettings::showX, &AxisDisplaySettings::showY,
                                 &AxisDisplaySettings::showZ};

// A page is a fifth of the range, as on the platform's own slider.
void SetRange(QSlider* slider, int minimum, int maximum) {
    slider->setRange(minimum, maximum);
    // The lower bound of 1 matters for small ranges: a height of 3 gives 3 / 5 = 0, a page that
    // would not move. The range 100 to 1000 gives 180.
    slider->setPageStep(std::max(1, (maximum - minimum) / 5));
}

// Vertical with its minimum at the top, so the thumb moves the way its baseline does; the arrow
// keys and the wheel follow the picture.
QSlider* MakeVerticalSlider(int id, const QRect& rect, int minimum, int maximum, int value,
                            QWidget* parent) {
    auto* slider = new QSlider(Qt::Vertical, parent);
    slider->setObjectName(ui::IdName(id));
    slider->setGeometry(rect);
    slider->setInvertedAppearance(true);
    slider->setInvertedControls(true);
    slider->setTickPosition(QSlider::NoTicks);
    SetRange(slider, minimum, maximum);
    // The range must be set first: a new slider runs from 0 to 99 and would clamp a value of 500
    // to 99.
    slider->setValue(value);
    return slider;
}

QString XScaleText(int pixelsPerReport) {
    return QStringLiteral("x%1").arg(pixelsPerReport);
}

QString YScaleText(int divisor) {
    // The divisor is shown in thousandths: 100 reads "0.100" and 1000 reads "1.000".
    return QString::asprintf("%.3f", divisor / 1000.0);
}

}  // namespace

CToolsDlg::CToolsDlg(QWidget* parent)
    : ToolWindow(parent, kTemplateId, QStringLiteral("Axis and Scale"), kTemplateWidth,
                 kTemplateHeight) {
    CreateControls();
}

void CToolsDlg::CreateControls() {
    // The base constructor has already set the font, and the units depend on it; every rectangle
    // below is in template units.
    const ui::DialogUnits units(font());

    // The frames first, so the controls lie above them and take the mouse.
    for (const auto& [title, rect] :
         {std::pair{QStringLiteral("Position"), units.Rect(7, 7, 54, 174)},
          std::pair{QStringLiteral("Show"), units.Rect(7, 157, 54, 24)},
          std::pair{QStringLiteral("Scale"), units.Rect(67, 7, 55, 173)}}) {
        (new QGroupBox(title, this))->setGeometry(rect);
    }

    const std::array<QString, 3> axisNames{QStringLiteral("X"), QStringLiteral("Y"),
                                           QStringLiteral("Z")};
    const std::array<int, 3> sliderColumns{9, 26, 43};
    const std::array<int, 3> markColumns{12, 28, 45};  // the axis names and the check boxes
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const int offset = static_cast<int>(axis);
        ui::MakeLabel(axisNames[axis], units.Rect(markColumns[axis], 15, 8, 8), Qt::AlignCenter,
                      this);
        positions_[axis] =
            MakeVerticalSlider(kPositionXId + offset, units.Rect(sliderColumns[axis], 27, 14, 130),
                               0, kInitialRowRange, settings_.*kPositionFields[axis], this);
        // Connected after the start value is set, so building the window announces no change.
        connect(positions_[axis], &QSlider::valueChanged, this,
                [this, axis](int row) { OnPositionChanged(axis, row); });

        auto* show = new QCheckBox(this);
        show->setObjectName(ui::IdName(kShowXId + offset));
        show->setGeometry(units.Rect(markColumns[axis], 169, 8, 8));
        show->setChecked(settings_.*kShowFields[axis]);
        // Unlike toggled, clicked is not emitted by setChecked, so only the user's action flips
        // the flag.
        connect(show, &QCheckBox::clicked, this, [this, axis] { OnShowClicked(axis); });
    }

    ui::MakeLabel(axisNames[0], units.Rect(76, 15, 8, 8), Qt::AlignCenter, this);
    ui::MakeLabel(axisNames[1], units.Rect(103, 15, 8, 8), Qt::AlignCenter, this);
    auto* xScale = MakeVerticalSlider(kXScaleId, units.Rect(74, 28, 14, 130), kXScaleMinimum,
                                      kXScaleMaximum, settings_.xScale, this);
    auto* yScale = MakeVerticalSlider(kYScaleId, units.Rect(101, 28, 14, 130), kYScaleMinimum,
                                      kYScaleMaximum, settings_.yScale, this);
    connect(xScale, &QSlider::valueChanged, this, &CToolsDlg::OnXScaleChanged);
    connect(yScale, &QSlider::valueChanged, this, &CToolsDlg::OnYScaleChanged);

    // The scale texts show their values from the start: the window is hidden until then anyway.
    const auto makeScaleText = [&](int id, const QRect& rect, const QString& text) {
        QLabel* label = ui::MakeLabel(text, id, rect, Qt::AlignCenter, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    };
    xScaleText_ =
        makeScaleText(kXScaleTextId, units.Rect(68, 164, 25, 10), XScaleText(settings_.xScale));
    yScaleText_ =
        makeScaleText(kYScaleTextId, units.Rect(96, 164, 25, 10), YScaleText(settings_.yScale));
}

void CToolsDlg::OnPositionChanged(std::size_t axis, int row) {
    settings_.*kPositionFields[axis] = row;
    Q_EMIT SettingsChanged();
}

// The box flips its own mark; the flag flips with it without reading the box.
void CToolsDlg::OnShowClicked(std::size_t axis) {
    // This relies on box and flag starting equal, as CreateControls makes them. Changing one of
    // them elsewhere without the other would leave them opposite from then on.
    settings_.*kShowFields[axis] = !(settings_.*kShowFields[axis]);
    Q_EMIT SettingsChanged();
}

void CToolsDlg::OnXScaleChanged(int pixelsPerReport) {
    settings_.xScale = pixelsPerReport;
    xScaleText_->setText(XScaleText(pixelsPerReport));
    Q_EMIT SettingsChanged();
}

void CToolsDlg::OnYScaleChanged(int divisor) {
    settings_.yScale = divisor;
    yScaleText_->setText(YScaleText(divisor));
    Q_EMIT SettingsChanged();
}

void CToolsDlg::FollowViewHeight(int height) {
    Q_ASSERT(QThread::currentThread() == thread());
    // A range of 0 to 0 would clamp each position to 0 and lose it, so a view without height
    // leaves everything as it was.
    if (height == 0) {
        return;
    }
    for (std::size_t axis = 0; axis < positions_.size(); ++axis) {
        QSlider* slider = positions_[axis];
        // The old value and maximum are read before SetRange, which clamps them: a thumb at 300 of
        // 400 would otherwise read as 200 of 200 once the height is 200.
        const int position = slider->value();
        const int maximum = slider->maximum();
        // The intermediate clamp of the new range is no change of its own.
        const QSignalBlocker quiet(slider);
        SetRange(slider, 0, height);
        slider->setValue(FollowHeight(position, maximum, height));
        // With signals blocked, OnPositionChanged does not run, so the field is written here. It
        // is read back from the slider to hold the value after clamping to the new range.
        settings_.*kPositionFields[axis] = slider->value();
    }
    // One signal after the loop covers the three axes, so a listener never sees some positions
    // moved and others not.
    Q_EMIT SettingsChanged();
}

}  // namespace tarvik::trace
