/*
 * Keeps a window of consecutive reports, as a first report and a count, and converts between it
 * and pixel columns. SetTotal, SetWidth, ZoomAround and PanBy change a part of it and then rely on
 * Clamp to bring the window back inside the log.
 */
#include "trace/display/overview_scale.h"

#include <algorithm>
#include <cmath>

namespace tarvik::trace {

void OverviewScale::SetTotal(std::uint64_t total) {
    // Asked before total_ changes, since ShowsAll compares against it; 0 of 0 counts as whole, so
    // the first total is shown in full.
    const bool all = ShowsAll();
    total_ = total;
    if (all) {
        ShowAll();
    }
    Clamp();
}

void OverviewScale::SetWidth(int pixels) {
    width_ = std::max(pixels, 1);
    Clamp();
}

std::uint64_t OverviewScale::ReportAt(double x) const {
    if (count_ == 0) {
        return 0;
    }
    const double offset = std::clamp(x, 0.0, static_cast<double>(width_) - 1e-9) *
                          static_cast<double>(count_) / width_;
    return std::min(first_ + static_cast<std::uint64_t>(offset), first_ + count_ - 1);
}

double OverviewScale::XOf(std::uint64_t report) const {
    if (count_ == 0) {
        return 0;
    }
    return (static_cast<double>(report) - static_cast<double>(first_)) * width_ /
           static_cast<double>(count_);
}

void OverviewScale::ZoomAround(double x, double factor) {
    if (total_ == 0) {
        return;
    }
    // The report position under x stays under x: with first 0, count 1000, width 100, x 50 and
    // factor 0.5, at is 500, count 500 and first 250.
    const double at = static_cast<double>(first_) + x * static_cast<double>(count_) / width_;
    const double smallest =
        std::min<double>(static_cast<double>(width_), static_cast<double>(total_));
    const double count =
        std::clamp(static_cast<double>(count_) * factor, smallest, static_cast<double>(total_));
    count_ = static_cast<std::uint64_t>(std::llround(count));
    const double first = at - x * count / width_;
    first_ = static_cast<std::uint64_t>(std::max(0.0, std::round(first)));
    Clamp();
}

void OverviewScale::PanBy(double dx) {
    const double moved = -dx * static_cast<double>(count_) / width_;
    const double first = static_cast<double>(first_) + moved;
    first_ = static_cast<std::uint64_t>(std::max(0.0, std::round(first)));
    Clamp();
}

void OverviewScale::ShowAll() {
    first_ = 0;
    count_ = total_;
}

void OverviewScale::Clamp() {
    const std::uint64_t smallest =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(width_), total_);
    // count_ comes first: once it is at most total_, the subtraction below cannot wrap.
    count_ = std::clamp(count_, smallest, total_);
    first_ = std::min(first_, total_ - count_);
}

}  // namespace tarvik::trace
