/*
 * Keeps the newest reports in a fixed ring and tracks, in positions that grow with each push,
 * where the real reports and their blocks begin. Push overwrites the oldest slot, while BeginBlock
 * only notes the position the next push will take. Readers get copies, with positions turned into
 * indexes of the copy. Public methods take mutex_, and the private helpers expect it to be held
 * already, since it cannot be locked twice by one thread.
 */
#include "trace/core/report_store.h"

#include <algorithm>

namespace tarvik::trace {

// Both buffers get their full size here, so Push and BeginBlock only overwrite elements.
ReportStore::ReportStore()
    : ring_(std::make_unique<report_log::ReportArray>()), starts_(kMostBlockStarts) {}

void ReportStore::Clear() {
    std::lock_guard lock(mutex_);
    ring_->fill(report_log::Report{});
    oldest_ = 0;
    end_ = report_log::kReportStoreSize;
    // firstReal_ equal to end_ is how the store says that nothing is real.
    firstReal_ = end_;
    startsCount_ = 0;
}

void ReportStore::Push(const report_log::Report& report) {
    std::lock_guard lock(mutex_);
    (*ring_)[oldest_] = report;
    oldest_ = oldest_ + 1 == report_log::kReportStoreSize ? 0 : oldest_ + 1;
    // This makes the new report real: with none real, firstReal_ equalled the old end_, which is
    // the position the report has just taken.
    ++end_;
    // Inline for the tick: a start rarely scrolls out.
    firstReal_ = std::max(firstReal_, FirstPosition());
    // A start at firstReal_ is redundant, because the first real report begins a block anyway;
    // starts_ holds only later ones.
    if (startsCount_ > 0 && starts_[startsBegin_] <= firstReal_) {
        DropOldStartsLocked();
    }
}

void ReportStore::BeginBlock() {
    std::lock_guard lock(mutex_);
    // Without real reports the next push begins the real ones, and so a block, anyway.
    if (firstReal_ < end_) {
        AddStartLocked(end_);
    }
}

// Keeps starts_ strictly ascending and above firstReal_, which CopyBlocks relies on to list the
// starts in order.
void ReportStore::AddStartLocked(std::uint64_t position) {
    if (position <= firstReal_) {
        return;
    }
    if (startsCount_ > 0) {
        const std::uint64_t last = starts_[(startsBegin_ + startsCount_ - 1) % kMostBlockStarts];
        if (position <= last) {
            return;  // a block without reports, or a start told twice
        }
    }
    if (startsCount_ == kMostBlockStarts) {
        // The oldest block is no longer counted as real: its end would be unknown.
        firstReal_ = starts_[startsBegin_];
        startsBegin_ = (startsBegin_ + 1) % kMostBlockStarts;
        --startsCount_;
    }
    starts_[(startsBegin_ + startsCount_) % kMostBlockStarts] = position;
    ++startsCount_;
}

void ReportStore::DropOldStartsLocked() {
    firstReal_ = std::max(firstReal_, FirstPosition());
    while (startsCount_ > 0 && starts_[startsBegin_] <= firstReal_) {
        startsBegin_ = (startsBegin_ + 1) % kMostBlockStarts;
        --startsCount_;
    }
}

std::size_t ReportStore::CopyRange(std::size_t firstIndex,
                                   std::span<report_log::Report> out) const {
    std::lock_guard lock(mutex_);
    return CopyLocked(firstIndex, out);
}

void ReportStore::CopyBlocks(std::size_t firstIndex, std::span<report_log::Report> out,
                             CopiedBlocks& blocks) const {
    blocks.blockStarts.clear();
    std::lock_guard lock(mutex_);
    blocks.count = CopyLocked(firstIndex, out);
    const std::uint64_t first = FirstPosition() + firstIndex;
    const std::uint64_t end = first + blocks.count;
    // Clamping covers real reports that begin outside the copy. With first 1000 and 200 copied, a
    // firstReal_ of 1050 gives 50, 400 gives 0, and 5000 gives 200, meaning none is real.
    blocks.firstReal = static_cast<std::size_t>(std::clamp(firstReal_, first, end) - first);
    if (blocks.firstReal == blocks.count) {
        return;
    }
    // Listed even when the copy opens in the middle of a block, so the real part always has a
    // first start.
    blocks.blockStarts.push_back(blocks.firstReal);
    for (std::size_t n = 0; n < startsCount_; ++n) {
        const std::uint64_t start = starts_[(startsBegin_ + n) % kMostBlockStarts];
        if (start > first && start < end) {
            blocks.blockStarts.push_back(static_cast<std::size_t>(start - first));
        }
    }
}

std::unique_ptr<report_log::ReportArray> ReportStore::Snapshot() const {
    auto reports = std::make_unique<report_log::ReportArray>();
    CopyRange(0, *reports);
    return reports;
}

ReportStore::BlockSnapshot ReportStore::SnapshotBlocks() const {
    BlockSnapshot snapshot{std::make_unique<report_log::ReportArray>(), {}};
    CopiedBlocks blocks;
    // One more than the ring of starts holds, for the first real report.
    blocks.blockStarts.reserve(kMostBlockStarts + 1);
    CopyBlocks(0, *snapshot.reports, blocks);
    snapshot.blockStarts = std::move(blocks.blockStarts);
    return snapshot;
}

void ReportStore::Replace(std::unique_ptr<report_log::ReportArray> reports,
                          std::span<const std::size_t> blockStarts) {
    {
        std::lock_guard lock(mutex_);
        ring_.swap(reports);
        // With the ring unrotated and end_ at the store size, position and store index are the
        // same number, so the given starts serve directly as positions.
        oldest_ = 0;
        end_ = report_log::kReportStoreSize;
        startsCount_ = 0;
        firstReal_ =
            blockStarts.empty() ? end_ : std::min<std::uint64_t>(blockStarts.front(), end_);
        // The first start has become firstReal_. An empty span is left whole, since skipping an
        // element it lacks would be undefined.
        for (const std::size_t start : blockStarts.subspan(blockStarts.empty() ? 0 : 1)) {
            if (start < end_) {
                AddStartLocked(start);
            }
        }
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
    // If start lies 3 slots before the ring's end and count is 5, 3 reports come from there and 2
    // from the ring's beginning.
    const std::size_t beforeWrap = std::min(count, report_log::kReportStoreSize - start);
    const auto ring = ring_->begin();
    std::copy_n(ring + static_cast<std::ptrdiff_t>(start), beforeWrap, out.begin());
    std::copy_n(ring, count - beforeWrap, out.begin() + static_cast<std::ptrdiff_t>(beforeWrap));
    return count;
}

}  // namespace tarvik::trace
