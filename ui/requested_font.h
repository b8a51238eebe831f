#pragma once

#include <QFont>
#include <QString>

namespace tarvik::ui {

// Fonts as templates and drawing code ask for them by face and size. A face the system lacks
// falls back to its nearest sans-serif face.

// A dialog font: `points` in typographic points.
QFont FontOfPointSize(const QString& face, int points, QFont::Weight weight = QFont::Normal);

// A font whose character cell (ascent plus descent) is at most `cellHeight` pixels and as close
// to it as the face allows, the way a positive requested font height is meant.
QFont FontOfCellHeight(const QString& face, int cellHeight, QFont::Weight weight = QFont::Normal);

}  // namespace tarvik::ui
