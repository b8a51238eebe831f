#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>

#include "report_log/report.h"

namespace tarvik::trace {

// The last kReportStoreSize reports: index 0 the oldest, kReportStoreSize - 1 the newest. It
// starts with neutral reports and always holds exactly kReportStoreSize.
//
// The tick pushes while the UI thread reads: one mutex guards each push and each reader's copy,
// so no reader sees half a push. Readers copy what they need and work on the copy.
class ReportStore {
  public:
    ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    // Every entry neutral again.
    void Clear();

    // Drops the oldest report and makes `report` the newest. Constant time, no allocation.
    void Push(const report_log::Report& report);

    // Copies the reports from `firstIndex` on into `out`, oldest first; returns how many: fewer
    // than out.size() where the store ends, 0 when firstIndex is beyond it.
    std::size_t CopyRange(std::size_t firstIndex, std::span<report_log::Report> out) const;

    // The whole store in index order, for Save.
    std::unique_ptr<report_log::ReportArray> Snapshot() const;

    // Makes `reports` (index order, not null) the whole store in one step, for Open.
    void Replace(std::unique_ptr<report_log::ReportArray> reports);

  private:
    std::size_t CopyLocked(std::size_t firstIndex, std::span<report_log::Report> out) const;

    mutable std::mutex mutex_;
    std::unique_ptr<report_log::ReportArray> ring_;  // guarded by mutex_
    std::size_t oldest_ = 0;  // guarded by mutex_: where index 0 lies in ring_
};

}  // namespace tarvik::trace
