/*
 * Holds the bounds of the shown reports and moves them as the view is resized, dragged or sent
 * back to live. A drag shifts both bounds by the same step, so their distance stays the width that
 * GoLive last used.
 */
#include "trace/display/trace_view_state.h"

#include <algorithm>

#include "report_log/report.h"

namespace tarvik::trace {

namespace {
constexpr auto kLiveOldestBoundAtWidthZero =
    static_cast<std::int32_t>(report_log::kReportStoreSize) - 1;
}

void TraceViewState::Resize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
    GoLive();
}

void TraceViewState::BeginPass() {
    if (!firstDrawDone_) {
        GoLive();
        firstDrawDone_ = true;
    }
}

std::int32_t TraceViewState::NewestAtNextPass() const {
    // Tests the same flag as BeginPass, so it can tell the coming pass's newest report before that
    // pass has moved shown_.
    return firstDrawDone_ ? shown_.newestShown : LiveShownReports(width_).newestShown;
}

void TraceViewState::DragTo(std::int32_t x) {
    if (lastDragX_ && x > *lastDragX_) {
        // The oldest walked report, oldestBound + 1, stays at index 0 or above.
        if (shown_.oldestBound >= kDragStep - 1) {
            shown_.newestShown -= kDragStep;
            shown_.oldestBound -= kDragStep;
        }
    } else if (lastDragX_ && x < *lastDragX_) {
        // Steps start from the live position and are equal both ways, so the way back ends exactly
        // on live.
        if (shown_.oldestBound < kLiveOldestBoundAtWidthZero - width_) {
            shown_.newestShown += kDragStep;
            shown_.oldestBound += kDragStep;
        }
    }
    lastDragX_ = x;
}

std::int32_t TraceViewState::ReportAtColumn(std::int32_t x, std::int32_t xScale) const {
    const std::int32_t scale = std::max(xScale, 1);
    // At least 1, so a column at or past the right edge gives the newest report. With width 100,
    // scale 4 and x 90, fromRight is 10 and step is 2, whose segment runs from 92 to 88.
    const std::int32_t fromRight = std::max(width_ - x, 1);
    // Walk step j draws the segment from W - j * scale to report j's point at
    // W - (j + 1) * scale.
    const std::int32_t step =
        std::clamp((fromRight + scale - 1) / scale - 1, 0, std::max(width_ - 1, 0));
    return std::clamp(shown_.newestShown - step, 0,
                      static_cast<std::int32_t>(report_log::kReportStoreSize) - 1);
}

void TraceViewState::GoLive() {
    shown_ = LiveShownReports(width_);
}

}  // namespace tarvik::trace
