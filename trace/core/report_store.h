#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "report_log/report.h"

namespace tarvik::trace {

// What CopyBlocks copied besides the reports: which of them are real and where each
// measurement block among them begins.
struct CopiedBlocks {
    std::size_t count = 0;  // reports copied, as CopyRange returns
    // out[firstReal] to out[count - 1] are real reports, those before it neutral filler that no
    // sensor measured; count when none is real.
    std::size_t firstReal = 0;
    // Positions in `out`, ascending, where a measurement block begins: the first is firstReal
    // where any report is real, a later one follows a gap (a Stop and Start, lost reports, the
    // blocks of an opened log).
    std::vector<std::size_t> blockStarts;

    std::size_t RealCount() const { return count - firstReal; }
};

// The last kReportStoreSize reports: index 0 the oldest, kReportStoreSize - 1 the newest. It
// starts with neutral reports and always holds exactly kReportStoreSize.
//
// It also knows which of them are real (the newest ones, pushed or opened since the last Clear;
// the rest is neutral filler) and where each measurement block among them begins: BeginBlock
// (Start, and the tick after reports were lost) makes the next push begin a block, and Replace
// takes the blocks of an opened log. It keeps at most kMostBlockStarts starts; when a new one
// would exceed them, the oldest block is no longer counted as real, so no reader takes two
// blocks for one. The starts live beside the ring, in constant memory, and drop off as their
// reports scroll out.
//
// The tick pushes while the UI thread reads: one mutex guards each push and each reader's copy,
// so no reader sees half a push. Readers copy what they need and work on the copy.
class ReportStore {
  public:
    static constexpr std::size_t kMostBlockStarts = 1024;

    ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    // Every entry neutral again; nothing is real.
    void Clear();

    // Drops the oldest report and makes `report` the newest. Constant time, no allocation.
    void Push(const report_log::Report& report);

    // The next pushed report begins a measurement block. Constant time, no allocation.
    void BeginBlock();

    // Copies the reports from `firstIndex` on into `out`, oldest first; returns how many: fewer
    // than out.size() where the store ends, 0 when firstIndex is beyond it.
    std::size_t CopyRange(std::size_t firstIndex, std::span<report_log::Report> out) const;

    // The same, and under the same lock which of the copied reports are real and where their
    // blocks begin. `blocks.blockStarts` is refilled; reserve kMostBlockStarts once, and no copy
    // allocates.
    void CopyBlocks(std::size_t firstIndex, std::span<report_log::Report> out,
                    CopiedBlocks& blocks) const;

    // The whole store in index order, for Save.
    std::unique_ptr<report_log::ReportArray> Snapshot() const;

    // The whole store with its real reports and their blocks (store indexes), for Save.
    struct BlockSnapshot {
        std::unique_ptr<report_log::ReportArray> reports;
        std::vector<std::size_t> blockStarts;  // ascending; the first is the first real index
    };
    BlockSnapshot SnapshotBlocks() const;

    // Makes `reports` (index order, not null) the whole store in one step, for Open: the entries
    // from `blockStarts.front()` on are real, each start (ascending store indexes) begins a block.
    // No starts: nothing is real.
    void Replace(std::unique_ptr<report_log::ReportArray> reports,
                 std::span<const std::size_t> blockStarts);

  private:
    // Positions count every entry the store ever held, the first neutral ones included: the
    // entry at store index i has position end_ - kReportStoreSize + i.
    std::uint64_t FirstPosition() const { return end_ - report_log::kReportStoreSize; }
    std::size_t CopyLocked(std::size_t firstIndex, std::span<report_log::Report> out) const;
    // Drops the starts whose reports scrolled out or are no longer real.
    void DropOldStartsLocked();
    void AddStartLocked(std::uint64_t position);

    mutable std::mutex mutex_;
    std::unique_ptr<report_log::ReportArray> ring_;  // guarded by mutex_
    std::size_t oldest_ = 0;  // guarded by mutex_: where index 0 lies in ring_
    // Guarded by mutex_: the position after the newest entry, the first real one (end_ when none),
    // and the block starts after it (a ring of kMostBlockStarts positions, oldest first).
    std::uint64_t end_ = report_log::kReportStoreSize;
    std::uint64_t firstReal_ = report_log::kReportStoreSize;
    std::vector<std::uint64_t> starts_;  // kMostBlockStarts, allocated once
    std::size_t startsBegin_ = 0;
    std::size_t startsCount_ = 0;
};

}  // namespace tarvik::trace
