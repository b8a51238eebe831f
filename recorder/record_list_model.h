#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <deque>

#include "recorder/core/record_line.h"

namespace tarvik::recorder {

// The most rows the recorder's list keeps; the oldest goes when a new one would exceed it.
inline constexpr int MAX_LIST_ROWS = 250;

// The rows of the recorder's list, oldest first, seven centred text columns.
class RecordListModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Adds a row at the end, then drops the oldest row beyond MAX_LIST_ROWS.
    void Append(const ListCells& cells);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    using Row = std::array<QString, kListColumnCount>;
    std::deque<Row> rows_;
};

}  // namespace tarvik::recorder
