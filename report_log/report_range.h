#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "report_log/report.h"

namespace tarvik::report_log {

// The smallest and largest count of one axis over some reports; empty (min above max) over none.
struct AxisRange {
    std::uint16_t min = UINT16_MAX;
    std::uint16_t max = 0;

    bool Empty() const { return min > max; }
    void Add(std::uint16_t count) {
        min = std::min(min, count);
        max = std::max(max, count);
    }
    void Add(const AxisRange& other) {
        min = std::min(min, other.min);
        max = std::max(max, other.max);
    }
    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

// The ranges of X, Y and Z over some reports.
struct ReportRange {
    std::array<AxisRange, 3> axes;

    bool Empty() const { return axes[0].Empty(); }
    void Add(const Report& report) {
        axes[0].Add(report.x);
        axes[1].Add(report.y);
        axes[2].Add(report.z);
    }
    void Add(const ReportRange& other) {
        for (std::size_t axis = 0; axis < axes.size(); ++axis) {
            axes[axis].Add(other.axes[axis]);
        }
    }
    friend bool operator==(const ReportRange&, const ReportRange&) = default;
};

}  // namespace tarvik::report_log
