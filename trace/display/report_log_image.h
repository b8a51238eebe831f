#pragma once

#include <QSize>
#include <QString>
#include <optional>

#include "report_log/report.h"

namespace tarvik::trace {

// Draws `reports`, a store as Open puts it in place, as the view shows it right after Open: a
// view of `view` pixels at the live position, the default axis settings with the baselines moved
// as the view's first size change moves them, every zero point at the neutral count, no cursor
// line; and saves the whole 1280 x 600 surface, white beyond the view, as SaveImageByExtension
// does. Returns nothing on success, else one line telling what failed: a view outside 1 x 1 to
// 1280 x 600 (nothing written), or the save. Needs a QGuiApplication for the label font.
std::optional<QString> WriteReportLogImage(const report_log::ReportArray& reports,
                                           const QString& out, QSize view);

// A view size written "WxH", such as "1280x600": decimal digits only, each within the surface
// (1 to 1280 by 1 to 600). None for anything else.
std::optional<QSize> ParseViewSize(const QString& text);

}  // namespace tarvik::trace
