#pragma once

#include <QPainter>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "trace/display/overview_envelope.h"

namespace tarvik::trace {

// What one picture of the Overview shows.
struct OverviewPicture {
    OverviewColumns columns;  // one per pixel of the plot's width (OverviewPlotWidth)
    std::uint64_t first = 0;  // the first report shown, numbered from the log's first
    std::uint64_t count = 0;  // reports shown
    std::uint64_t total = 0;  // reports in the log
    std::vector<std::uint64_t> blockStarts;  // report numbers of the shown blocks' starts
    // Each axis's range over the whole log: its band's scale, so the envelope fills it.
    report_log::ReportRange whole;
    // The span the store holds, shaded: its first report and count.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> held;
    QString note;  // a line in the plot's corner: progress or a refusal
    // Per axis a text at its band's right end, such as the band's range in a unit; none empty.
    std::array<QString, 3> bandLabels;
};

// The margins around the plot, in pixels.
inline constexpr int kOverviewMargin = 8;
inline constexpr int kOverviewAxisHeight = 30;

// How many columns the plot has in a picture `width` pixels wide.
int OverviewPlotWidth(int width);

// Draws the Overview into `size` pixels: per axis a band, scaled to the axis's range over the
// whole log, with the range of counts under each column in the traces' colours, the block starts as
// dashed lines, the held span shaded, and a time axis in h:mm:ss from the log's first report at 125
// reports a second.
void DrawOverview(QPainter& painter, QSize size, const OverviewPicture& picture);

// "h:mm:ss" of a report number.
QString OverviewTimeText(std::uint64_t report);

}  // namespace tarvik::trace
