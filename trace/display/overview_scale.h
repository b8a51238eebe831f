#pragma once

#include <cstdint>

namespace tarvik::trace {

// Which reports of a log the Overview shows across its width, and how the wheel and a drag move
// that: from the whole log down to one report per pixel. Reports are numbered from 0 in file
// order.
class OverviewScale {
  public:
    // The log now holds `total` reports. Shown whole, it stays whole as it grows.
    void SetTotal(std::uint64_t total);
    void SetWidth(int pixels);

    std::uint64_t Total() const { return total_; }
    int Width() const { return width_; }
    std::uint64_t First() const { return first_; }
    std::uint64_t Count() const { return count_; }
    bool ShowsAll() const { return count_ == total_; }

    // The report under column x (clamped to the shown ones); the x where a report's column
    // begins.
    std::uint64_t ReportAt(double x) const;
    double XOf(std::uint64_t report) const;

    // By `factor` around column x: below 1 zooms in, above 1 out.
    void ZoomAround(double x, double factor);
    // A drag by `dx` pixels: to the right shows earlier reports.
    void PanBy(double dx);
    void ShowAll();

  private:
    void Clamp();

    std::uint64_t total_ = 0;
    int width_ = 1;
    std::uint64_t first_ = 0;
    std::uint64_t count_ = 0;
};

}  // namespace tarvik::trace
