#include "trace/core/report_store.h"

#include <algorithm>

namespace tarvik::trace {

ReportStore::ReportStore() : ring_(std::make_unique<report_log::ReportArray>()) {}

void ReportStore::Clear() {
    std::lock_guard lock(mutex_);
    ring_->fill(report_log::Report{});
    oldest_ = 0;
}

void ReportStore::Push(const report_log::Report& report) {
    std::lock_guard lock(mutex_);
    (*ring_)[oldest_] = report;
    oldest_ = oldest_ + 1 == report_log::kReportStoreSize ? 0 : oldest_ + 1;
}

std::size_t ReportStore::CopyRange(std::size_t firstIndex,
                                   std::span<report_log::Report> out) const {
    std::lock_guard lock(mutex_);
    return CopyLocked(firstIndex, out);
}

std::unique_ptr<report_log::ReportArray> ReportStore::Snapshot() const {
    auto reports = std::make_unique<report_log::ReportArray>();
    CopyRange(0, *reports);
    return reports;
}

void ReportStore::Replace(std::unique_ptr<report_log::ReportArray> reports) {
    {
        std::lock_guard lock(mutex_);
        ring_.swap(reports);
        oldest_ = 0;
    }
    // The old storage is freed here, outside the lock.
}

std::size_t ReportStore::CopyLocked(std::size_t firstIndex,
                                    std::span<report_log::Report> out) const {
    if (firstIndex >= report_log::kReportStoreSize) {
        return 0;
    }
    const std::size_t count = std::min(out.size(), report_log::kReportStoreSize - firstIndex);
    // The range lies in at most two pieces of the ring: up to its end, then from its start.
    const std::size_t start = (oldest_ + firstIndex) % report_log::kReportStoreSize;
    const std::size_t beforeWrap = std::min(count, report_log::kReportStoreSize - start);
    const auto ring = ring_->begin();
    std::copy_n(ring + static_cast<std::ptrdiff_t>(start), beforeWrap, out.begin());
    std::copy_n(ring, count - beforeWrap, out.begin() + static_cast<std::ptrdiff_t>(beforeWrap));
    return count;
}

}  // namespace tarvik::trace
