#include "trace/core/report_store.h"

#include <algorithm>

namespace tarvik::trace {

ReportStore::ReportStore() : ring_(std::make_unique<ReportArray>()) {}

void ReportStore::Clear() {
    std::lock_guard lock(mutex_);
    ring_->fill(Report{});
    oldest_ = 0;
}

void ReportStore::Push(const Report& report) {
    std::lock_guard lock(mutex_);
    (*ring_)[oldest_] = report;
    oldest_ = oldest_ + 1 == kReportStoreSize ? 0 : oldest_ + 1;
}

std::size_t ReportStore::CopyRange(std::size_t firstIndex, std::span<Report> out) const {
    std::lock_guard lock(mutex_);
    return CopyLocked(firstIndex, out);
}

std::unique_ptr<ReportArray> ReportStore::Snapshot() const {
    auto reports = std::make_unique<ReportArray>();
    CopyRange(0, *reports);
    return reports;
}

void ReportStore::Replace(std::unique_ptr<ReportArray> reports) {
    {
        std::lock_guard lock(mutex_);
        ring_.swap(reports);
        oldest_ = 0;
    }
    // The old storage is freed here, outside the lock.
}

std::size_t ReportStore::CopyLocked(std::size_t firstIndex, std::span<Report> out) const {
    if (firstIndex >= kReportStoreSize) {
        return 0;
    }
    const std::size_t count = std::min(out.size(), kReportStoreSize - firstIndex);
    // The range lies in at most two pieces of the ring: up to its end, then from its start.
    const std::size_t start = (oldest_ + firstIndex) % kReportStoreSize;
    const std::size_t beforeWrap = std::min(count, kReportStoreSize - start);
    const auto ring = ring_->begin();
    std::copy_n(ring + static_cast<std::ptrdiff_t>(start), beforeWrap, out.begin());
    std::copy_n(ring, count - beforeWrap, out.begin() + static_cast<std::ptrdiff_t>(beforeWrap));
    return count;
}

}  // namespace tarvik::trace
