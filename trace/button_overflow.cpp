/*
 * Moves the toolbar buttons that do not fit into a "More commands" menu, the last ones first.
 * Measure lays the bar out once for every possible number of buttons in the menu and notes the
 * widths; on a resize Fit picks a number from them and Show rebuilds bar and menu to match. A
 * style change measures anew first.
 */
#include "trace/button_overflow.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

namespace tarvik::trace {

// `last` is expected to be on the bar already: Show puts everything else before it and never adds
// it.
ButtonOverflow::ButtonOverflow(QToolBar& bar, std::vector<std::vector<QAction*>> groups,
                               QAction* last)
    : QObject(&bar),
      bar_(bar),
      groups_(std::move(groups)),
      last_(last),
      moreButton_(new QToolButton(&bar)),
      moreMenu_(new QMenu(moreButton_)),
      moreAction_(new QWidgetAction(this)) {
    moreButton_->setIcon(bar.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    moreButton_->setToolTip(QStringLiteral("More commands"));
    moreButton_->setPopupMode(QToolButton::InstantPopup);
    moreButton_->setMenu(moreMenu_);
    moreAction_->setDefaultWidget(moreButton_);
    for (const std::vector<QAction*>& group : groups_) {
        buttonCount_ += group.size();
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        separators_.push_back(separator);
    }
    // Needs the button count and the separators made above.
    Measure();
    bar_.installEventFilter(this);
}

QList<QAction*> ButtonOverflow::Overflowing() const {
    return moreMenu_->actions();
}

bool ButtonOverflow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &bar_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange)) {
        if (event->type() == QEvent::StyleChange) {
            Measure();
        }
        Fit();
    }
    return QObject::eventFilter(watched, event);
}

void ButtonOverflow::Show(std::size_t count) {
    // actions() returns a copy of the list, so removing while looping is sound. Removal does not
    // delete an action.
    for (QAction* action : bar_.actions()) {
        if (action != last_) {
            bar_.removeAction(action);
        }
    }
    moreMenu_->clear();
    // `count` must not exceed buttonCount_, or this wraps around. With groups of 3 and 2 buttons
    // and a count of 2, the first group stays on the bar with its separator and the second goes to
    // the menu.
    std::size_t onBar = buttonCount_ - count;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        bool any = false;
        for (QAction* action : groups_[g]) {
            if (onBar > 0) {
                bar_.insertAction(last_, action);
                --onBar;
                any = true;
            } else {
                moreMenu_->addAction(action);
            }
        }
        // A group wholly in the menu leaves no stray separator on the bar.
        if (any) {
            bar_.insertAction(last_, separators_[g]);
        }
    }
    if (count > 0) {
        bar_.insertAction(last_, moreAction_);
    }
    shown_ = count;
}

// Afterwards widths_[n] is the bar's preferred width with n buttons in the menu, n running from 0
// to buttonCount_. The bar is left with every button on it and shown_ at 0.
void ButtonOverflow::Measure() {
    widths_.clear();
    for (std::size_t count = 0; count <= buttonCount_; ++count) {
        Show(count);
        widths_.push_back(bar_.sizeHint().width());
    }
    Show(0);
}

// The fewest buttons in the menu with which the whole bar fits; all of them where none does.
void ButtonOverflow::Fit() {
    std::size_t count = 0;
    if (bar_.orientation() == Qt::Horizontal) {
        // Widths of 300, 310, 270 and 240 on a bar 280 wide give 2. The second can exceed the
        // first, as the menu's own button takes room too.
        while (count < buttonCount_ && widths_[count] > bar_.width()) {
            ++count;
        }
    }
    // Rebuilding only on a change spares the bar a new layout at every resize step.
    if (count != shown_) {
        Show(count);
    }
}

}  // namespace tarvik::trace
