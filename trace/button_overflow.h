#pragma once

#include <QObject>
#include <QToolBar>
#include <vector>

class QAction;
class QMenu;
class QToolButton;
class QWidgetAction;

namespace tarvik::trace {

// Keeps a toolbar's last item (the boxes) on the bar at every width: where the bar is too narrow
// for all of it, its buttons leave the bar from the right end, into the menu of a button that
// stands before the last item, rather than the last item going into the bar's own overflow.
class ButtonOverflow final : public QObject {
    Q_OBJECT

  public:
    // Puts `groups` of buttons on the bar before `last`, its only item so far, a separator after
    // each group.
    ButtonOverflow(QToolBar& bar, std::vector<std::vector<QAction*>> groups, QAction* last);

    // The buttons now in the menu, in the bar's order.
    QList<QAction*> Overflowing() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Puts all buttons but the last `count` on the bar, those in the menu.
    void Show(std::size_t count);
    // The bar's width with each count of buttons in the menu; leaves all on the bar.
    void Measure();
    // Moves as few buttons into the menu as the bar's width allows.
    void Fit();

    QToolBar& bar_;
    std::vector<std::vector<QAction*>> groups_;
    std::vector<QAction*> separators_;
    QAction* last_;
    QToolButton* moreButton_;
    QMenu* moreMenu_;
    QWidgetAction* moreAction_;
    std::vector<int> widths_;  // by the count in the menu
    std::size_t shown_ = 0;    // buttons in the menu
    std::size_t buttonCount_ = 0;
};

}  // namespace tarvik::trace
