#pragma once

#include <cstdint>
#include <optional>

#include "trace/display/shown_reports.h"

namespace tarvik::trace {

// Where the view stands over the store and what the mouse did to it: the shown reports, the
// cursor line and the left-drag. Plain state, so the window only forwards its events.
class TraceViewState {
  public:
    static constexpr std::int32_t kDragStep = 5;  // reports per mouse-move message

    // The client size changed: back to the live position.
    void Resize(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    // Called at the start of every drawing pass: the first one after construction or New goes
    // to the live position.
    void BeginPass();
    // New: the next pass returns to the live position.
    void ReturnLiveAtNextPass() { firstDrawDone_ = false; }
    const ShownReports& Shown() const { return shown_; }
    // The newest report the next pass shows: the live one when that pass returns live.
    std::int32_t NewestAtNextPass() const;

    void PressLeft() { dragActive_ = true; }
    void ReleaseLeft() { dragActive_ = false; }
    bool DragActive() const { return dragActive_; }
    // One drag step towards pointer x: right brings older reports in, left goes back towards
    // live. The first step after start only takes x.
    void DragTo(std::int32_t x);

    void PlaceCursor(std::int32_t x) { cursorX_ = x; }
    std::optional<std::int32_t> CursorX() const { return cursorX_; }

    // The store index of the report whose segment column x crosses, for a time scale of
    // `xScale` pixels per report: the one whose point lies at x or is the nearest left of it.
    // At the live position with xScale 1 that is kReportStoreSize - W + x.
    std::int32_t ReportAtColumn(std::int32_t x, std::int32_t xScale) const;

  private:
    void GoLive();

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    ShownReports shown_ = LiveShownReports(0);
    bool firstDrawDone_ = false;
    std::optional<std::int32_t> cursorX_;  // no line until the first right-button action
    bool dragActive_ = false;
    std::optional<std::int32_t> lastDragX_;
};

}  // namespace tarvik::trace
