/*
 * Keeps the smallest and largest raw count of three axes and shows them as large texts. The
 * constructor builds the controls once; from then on a reset, a set of changed values or a new
 * unit choice ends in ShowValues, which rewrites the texts from the kept counts. A reset counter
 * ties incoming changes to the run that produced them. Resets and changes must arrive on the
 * window's own thread, as the assertions demand.
 */
#include "trace/detail_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QThread>

#include "trace/core/acceleration_text.h"
#include "trace/unit_choice.h"
#include "ui/dialog_units.h"
#include "ui/requested_font.h"
#include "ui/template_controls.h"

namespace tarvik::trace {

namespace {

constexpr int kTemplateWidth = 215;
constexpr int kTemplateHeight = 122;
constexpr int kMinHeadId = 1014;
constexpr int kMaxHeadId = 1015;
constexpr int kRowHeadXId = 1011;  // 1012 and 1013 for Y and Z
constexpr int kValueFontHeight = 24;
constexpr int kUnitId = 1016;

}  // namespace

CDetailDlg::CDetailDlg(QWidget* parent)
    : ToolWindow(parent, kTemplateId, QStringLiteral("Min / Max Values"), kTemplateWidth,
                 kTemplateHeight) {
    // Must come before the font loop: findChildren returns only labels that exist by then.
    CreateControls();
    valueFont_ = ui::FontOfCellHeight(QStringLiteral("System"), kValueFontHeight);
    for (QLabel* text : findChildren<QLabel*>()) {  // every text; the frames keep their titles
        text->setFont(valueFont_);
    }
    // Made after the values take their large type: it names their unit in the window's own.
    unitText_ = ui::MakeLabel({}, kUnitId, ui::DialogUnits(font()).Rect(7, 111, 196, 10),
                              Qt::AlignRight | Qt::AlignVCenter, this);
}

// Changed reports later choices only, so the texts are brought up to date here once as well.
void CDetailDlg::SetUnits(const UnitChoice& units) {
    units_ = &units;
    connect(units_, &UnitChoice::Changed, this, &CDetailDlg::ShowValues);
    ShowValues();
}

// Converts for display only. The kept values stay raw counts, so another unit can be shown at any
// time without new data or accumulated rounding.
void CDetailDlg::ShowValues() {
    // Until SetUnits has been called, the values appear as plain counts.
    const MeasurementScale scale = units_ != nullptr ? units_->RunScale() : MeasurementScale();
    const AccelerationUnit unit =
        units_ != nullptr ? units_->ShownUnit(scale) : AccelerationUnit::Counts;
    const auto text = [&](std::size_t axis, std::int32_t value) {
        if (unit == AccelerationUnit::Counts) {
            return QString::number(value);
        }
        return QString::fromStdString(
            AccelerationNumber(scale.scale.FromZero(static_cast<int>(axis), value, unit), unit));
    };
    for (std::size_t axis = 0; axis < 3; ++axis) {
        minTexts_[axis]->setText(text(axis, min_[axis]));
        maxTexts_[axis]->setText(text(axis, max_[axis]));
    }
    // UnitLabel is reached only with units_ set, because a null pointer gives Counts above and so
    // the empty text.
    unitText_->setText(unit == AccelerationUnit::Counts
                           ? QString()
                           : QStringLiteral("Values in %1").arg(units_->UnitLabel(scale)));
}

void CDetailDlg::CreateControls() {
    // Positions scale with the window's own font, not with the large value font, which is applied
    // later and only to the labels.
    const ui::DialogUnits units(font());

    // The frames first, so the texts lie above them.
    for (const int top : {25, 54, 82}) {
        (new QGroupBox(QStringLiteral("Statisch"), this))->setGeometry(units.Rect(7, top, 196, 29));
    }

    const Qt::Alignment head = Qt::AlignRight | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    ui::MakeLabel(QStringLiteral("Min"), kMinHeadId, units.Rect(71, 9, 38, 16), head, this);
    ui::MakeLabel(QStringLiteral("Max"), kMaxHeadId, units.Rect(136, 9, 38, 16), head, this);

    const std::array<QString, 3> axisNames{QStringLiteral("X"), QStringLiteral("Y"),
                                           QStringLiteral("Z")};
    const std::array<int, 3> headRows{36, 64, 91};
    const std::array<int, 3> minRows{34, 61, 89};
    const std::array<int, 3> maxRows{33, 62, 89};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // Added to the X identifiers; for Z the offset 2 gives head 1013, minimum 1007 and maximum
        // 1010.
        const int offset = static_cast<int>(axis);
        QLabel* head = ui::MakeLabel(axisNames[axis], kRowHeadXId + offset,
                                     units.Rect(13, headRows[axis], 19, 16), Qt::AlignCenter, this);
        head->setFrameStyle(QFrame::Panel | QFrame::Raised);
        minTexts_[axis] = ui::MakeLabel(QStringLiteral("0"), kMinXId + offset,
                                        units.Rect(48, minRows[axis], 63, 16), right, this);
        maxTexts_[axis] = ui::MakeLabel(QStringLiteral("0"), kMaxXId + offset,
                                        units.Rect(138, maxRows[axis], 61, 16), right, this);
    }
}

void CDetailDlg::ResetMinMax() {
    Q_ASSERT(QThread::currentThread() == thread());
    // Changes that carry the earlier number no longer match and are dropped by ShowChanges.
    ++resets_;
    min_ = {};
    max_ = {};
    ShowValues();
}

void CDetailDlg::ShowChanges(const MinMaxChanges& changes, unsigned resetsThen) {
    Q_ASSERT(QThread::currentThread() == thread());
    // A run begun at count 2 passes 2; after one more reset the counter is 3, and its late changes
    // must not bring old extremes back.
    if (resetsThen != resets_) {
        return;
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // An axis without a new extreme carries no value and keeps the one it has.
        min_[axis] = changes.min[axis].value_or(min_[axis]);
        max_[axis] = changes.max[axis].value_or(max_[axis]);
    }
    ShowValues();
}

}  // namespace tarvik::trace
