#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "report_log/report.h"
#include "report_log/report_range.h"

namespace tarvik::report_log {

// A measurement block of a report log: its data lines, numbered from 0 in file order.
struct IndexedBlock {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    friend bool operator==(const IndexedBlock&, const IndexedBlock&) = default;
};

// What the overview of a report log of any length needs, without its reports: per axis a
// min/max pyramid (the ranges of every group of kGroupReports data lines, then of every two
// groups, every four, ...), the blocks, the data lines that carry a second mark, and where in
// the file each group's first data line begins, so any span can be read from the middle.
// Data lines are numbered from 0 in file order, as Open counts them.
class ReportLogIndex {
  public:
    static constexpr std::size_t kGroupReports = 64;

    // Reads `count` data lines from `first` on into `out` (as many as asked); for the parts of
    // a span that do not fill a group.
    using ReportReader =
        std::function<void(std::uint64_t first, std::size_t count, std::vector<Report>& out)>;

    std::uint64_t Reports() const { return reports_; }
    std::span<const IndexedBlock> Blocks() const { return blocks_; }
    std::span<const std::uint64_t> SecondMarks() const { return secondMarks_; }
    std::size_t Groups() const { return offsets_.size(); }  // the last one may be partial
    // Where the first data line of group `group` begins in the file.
    std::uint64_t GroupOffset(std::size_t group) const { return offsets_[group]; }
    // Whether data line `report` begins a block.
    bool StartsBlock(std::uint64_t report) const;

    // The ranges over data lines [first, first + count) (clipped to the index), read from the
    // pyramid for whole groups and through `read` for the rest.
    ReportRange Range(std::uint64_t first, std::uint64_t count, const ReportReader& read) const;
    // The ranges over groups [firstGroup, firstGroup + count) (clipped), the last partial group
    // included: at least the reports asked for, from the pyramid alone.
    ReportRange GroupRange(std::size_t firstGroup, std::size_t count) const;

    // Building, one data line after another in file order.
    void Add(const Report& report, bool blockStart, std::uint64_t offset);
    // Forgets the data lines from the start of group `group` on, to read them again.
    void TruncateToGroup(std::size_t group);

    // The stored form, for the cache: each part in order.
    struct Parts {
        std::uint64_t reports = 0;
        std::vector<std::uint64_t> offsets;
        std::vector<ReportRange> groups;  // the pyramid's base: whole groups only
        ReportRange partial;              // the last group, while not whole
        std::vector<IndexedBlock> blocks;
        std::vector<std::uint64_t> secondMarks;
    };
    Parts TakeParts() const;
    // None when the parts do not fit together (a cache is never trusted).
    static std::optional<ReportLogIndex> FromParts(Parts parts);

    friend bool operator==(const ReportLogIndex& a, const ReportLogIndex& b) {
        return a.reports_ == b.reports_ && a.offsets_ == b.offsets_ && a.levels_ == b.levels_ &&
               a.partial_ == b.partial_ && a.blocks_ == b.blocks_ &&
               a.secondMarks_ == b.secondMarks_;
    }

  private:
    void AddWholeGroup(const ReportRange& range);
    // Pyramid levels of the whole groups: level 0 one range a group, level k one per 2^k.
    std::vector<std::vector<ReportRange>> levels_{1};
    ReportRange partial_;
    std::uint64_t reports_ = 0;
    std::vector<std::uint64_t> offsets_;
    std::vector<IndexedBlock> blocks_;
    std::vector<std::uint64_t> secondMarks_;
};

}  // namespace tarvik::report_log
