/*
 * Checks the conversion of dialog units to pixels, for lengths and for rectangles.
 */
#include "ui/dialog_units.h"

#include <gtest/gtest.h>

namespace tarvik::ui {
namespace {

TEST(DialogUnitsTest, XUnitsAreQuarterWidthsAndYUnitsEighthHeights) {
    const DialogUnits units(7, 16);  // the base units of a common 8-point dialog font
    EXPECT_EQ(units.X(4), 7);
    EXPECT_EQ(units.Y(8), 16);
    // 419 * 7 / 4 is 733.25, rounded to 733.
    EXPECT_EQ(units.Size(419, 241), QSize(733, 482));
    EXPECT_EQ(units.X(-4), -7);
}

TEST(DialogUnitsTest, RectsConvertTheirEdgesSoNeighboursMeet) {
    const DialogUnits units(7, 15);
    const QRect left = units.Rect(7, 78, 133, 74);
    const QRect right = units.Rect(140, 78, 133, 74);
    // QRect::right() is the last column inside, hence the + 1; both edges come from unit 140.
    EXPECT_EQ(left.right() + 1, right.left());
    EXPECT_EQ(left.topLeft(), QPoint(units.X(7), units.Y(78)));
}

}  // namespace
}  // namespace tarvik::ui
