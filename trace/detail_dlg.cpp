#include "trace/detail_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QThread>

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

}  // namespace

CDetailDlg::CDetailDlg(QWidget* parent)
    : ToolWindow(parent, kTemplateId, QStringLiteral("Min / Max Values"), kTemplateWidth,
                 kTemplateHeight) {
    CreateControls();
    valueFont_ = ui::FontOfCellHeight(QStringLiteral("System"), kValueFontHeight);
    for (QLabel* text : findChildren<QLabel*>()) {  // every text; the frames keep their titles
        text->setFont(valueFont_);
    }
}

void CDetailDlg::CreateControls() {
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
    ++resets_;
    for (QLabel* text : minTexts_) {
        text->setText(QStringLiteral("0"));
    }
    for (QLabel* text : maxTexts_) {
        text->setText(QStringLiteral("0"));
    }
}

void CDetailDlg::ShowChanges(const MinMaxChanges& changes, unsigned resetsThen) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (resetsThen != resets_) {
        return;
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (changes.min[axis]) {
            minTexts_[axis]->setText(QString::number(*changes.min[axis]));
        }
        if (changes.max[axis]) {
            maxTexts_[axis]->setText(QString::number(*changes.max[axis]));
        }
    }
}

}  // namespace tarvik::trace
