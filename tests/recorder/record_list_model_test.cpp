/*
 * Checks that the list model drops rows from the front once it holds 250, shows seven centred
 * columns and can be filled again after a clear; a row's cells all hold one number, so column 0
 * alone tells which row stands where.
 */
#include "recorder/record_list_model.h"

#include <gtest/gtest.h>

namespace tarvik::recorder {
namespace {

ListCells Cells(int n) {
    ListCells cells;
    cells.fill(std::to_string(n));
    return cells;
}

QString Time(const RecordListModel& model, int row) {
    return model.data(model.index(row, 0), Qt::DisplayRole).toString();
}

TEST(RecordListModelTest, TheRowBeyondTwoHundredFiftyDropsTheOldest) {
    RecordListModel model;
    for (int n = 0; n < MAX_LIST_ROWS; ++n) {
        model.Append(Cells(n));
    }
    EXPECT_EQ(model.rowCount(), 250);
    // The numbers 0 to 249 already fill the list, so this row pushes out "0", and "1" moves up to
    // index 0.
    model.Append(Cells(250));
    EXPECT_EQ(model.rowCount(), 250);
    EXPECT_EQ(Time(model, 0), "1");
    EXPECT_EQ(Time(model, 249), "250");
}

TEST(RecordListModelTest, HasSevenCentredColumnsAndClearsToNothing) {
    RecordListModel model;
    model.Append(Cells(7));
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c) {
        headings << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(model.data(model.index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignCenter);
    }
    EXPECT_EQ(headings, QStringList({"Time", "X", "Y", "Z", "Roll", "Pitch", "Angle"}));
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    model.Append(Cells(8));
    EXPECT_EQ(Time(model, 0), "8");
}

}  // namespace
}  // namespace tarvik::recorder
