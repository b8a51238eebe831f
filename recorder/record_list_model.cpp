/*
 * Holds the rows behind a Qt table and answers the view's questions about size, text, alignment
 * and headings. Append and Clear change rows_ only between Qt's matching begin and end calls,
 * which is how attached views learn of the change. The reading methods go straight to rows_ and
 * kHeadings, so a change outside such a pair would leave views with stale rows.
 */
#include "recorder/record_list_model.h"

namespace tarvik::recorder {

namespace {

// In the order of the cells given to Append, since one column number picks both the heading and
// the cell.
constexpr std::array<const char*, kListColumnCount> kHeadings = {"Time", "X",     "Y",    "Z",
                                                                 "Roll", "Pitch", "Angle"};

}  // namespace

void RecordListModel::Append(const ListCells& cells) {
    Row row;
    for (std::size_t column = 0; column < kListColumnCount; ++column) {
        row[column] = QString::fromStdString(cells[column]);
    }
    const int end = rowCount();
    beginInsertRows({}, end, end);
    rows_.push_back(std::move(row));
    endInsertRows();
    // Checked after the insertion has ended, as each begin/end pair must be closed before the
    // next: at 250 rows the list grows to 251, then row 0 goes.
    if (rowCount() > MAX_LIST_ROWS) {
        beginRemoveRows({}, 0, 0);
        rows_.pop_front();
        endRemoveRows();
    }
}

void RecordListModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kListColumnCount);
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return rows_[static_cast<std::size_t>(index.row())]
                    [static_cast<std::size_t>(index.column())];
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return {};
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(kListColumnCount)) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::fromLatin1(kHeadings[static_cast<std::size_t>(section)]);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return {};
}

}  // namespace tarvik::recorder
