#pragma once

#include <QImage>
#include <QSize>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "report_log/report.h"
#include "trace/display/axis_display_settings.h"
#include "trace/display/second_mark_labels.h"

namespace tarvik::trace {

// Everything one drawing pass reads.
struct TracePass {
    // The walked reports, oldest first: the store's copy of ReportsToCopy(shown). The newest
    // stands at the right edge.
    std::span<const report_log::Report> reports;
    std::array<std::int32_t, 3> zeroPoints{report_log::kNeutralCount, report_log::kNeutralCount,
                                           report_log::kNeutralCount};  // X, Y, Z
    AxisDisplaySettings settings;
    QSize view;                           // W x H, at most the surface
    std::optional<std::int32_t> cursorX;  // the cursor line; leave it unset while measuring
};

// One whole pass on a surface from MakeTraceSurface: white, grid, baselines, traces with their
// second marks, cursor line. Only the view's top-left part is drawn on; the rest of the surface
// is left white.
void DrawTracePass(QImage& surface, const TracePass& pass, SecondMarkLabels& labels);

}  // namespace tarvik::trace
