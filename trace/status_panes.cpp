#include "trace/status_panes.h"

#include <QLabel>
#include <QStatusBar>

namespace tarvik::trace {

namespace {

struct PaneStart {
    const char* sizing;  // none for the message area, which takes the rest of the bar
    const char* text;
};

// Sizing texts and start texts; "File:" is followed by 66 spaces.
const PaneStart kPanes[StatusPanes::kCount] = {
    {nullptr, kIdlePaneText},
    {"XXXXXXXXXXXXX", "X:          0"},
    {"YYYYYYYYYYYYY", "Y:          0"},
    {"ZZZZZZZZZZZZZ", "Z:          0"},
    {"File:                                                                  ", "No Record"},
};

}  // namespace

StatusPanes::StatusPanes(QStatusBar& bar) {
    for (int i = 0; i < kCount; ++i) {
        auto* pane = new QLabel(QString::fromUtf8(kPanes[i].text), &bar);
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        if (kPanes[i].sizing == nullptr) {
            // A prompt covers this pane while it shows and the idle text comes back after.
            bar.addWidget(pane, 1);
        } else {
            pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            const int margins = 2 * (pane->frameWidth() + pane->margin()) + 6;
            pane->setFixedWidth(
                pane->fontMetrics().horizontalAdvance(QString::fromUtf8(kPanes[i].sizing)) +
                margins);
            bar.addPermanentWidget(pane);
        }
        panes_[static_cast<std::size_t>(i)] = pane;
    }
}

QString StatusPanes::Text(int pane) const {
    return panes_.at(static_cast<std::size_t>(pane))->text();
}

void StatusPanes::SetText(int pane, const QString& text) {
    panes_.at(static_cast<std::size_t>(pane))->setText(text);
}

}  // namespace tarvik::trace
