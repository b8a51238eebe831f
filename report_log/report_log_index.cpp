/*
 * Keeps a summary of a report log that grows line by line and answers range queries without
 * holding the reports. Add gathers lines in partial_ and, once a group is full, hands it to
 * AddWholeGroup, which carries it up the pyramid in levels_. Range splits a span into whole
 * groups, answered by GroupRange, and loose ends, fetched through the caller's reader.
 * TruncateToGroup cuts every part back to the same group start, so adding can go on from there.
 * TakeParts and FromParts convert to and from a flat form in which only the pyramid's base is
 * stored.
 */
#include "report_log/report_log_index.h"

#include <algorithm>

namespace tarvik::report_log {

namespace {

constexpr std::uint64_t kGroup = ReportLogIndex::kGroupReports;

}  // namespace

bool ReportLogIndex::StartsBlock(std::uint64_t report) const {
    // Blocks are appended in file order, so they are sorted by first line and a binary search will
    // do.
    const auto block = std::lower_bound(
        blocks_.begin(), blocks_.end(), report,
        [](const IndexedBlock& b, std::uint64_t first) { return b.first < first; });
    return block != blocks_.end() && block->first == report;
}

void ReportLogIndex::Add(const Report& report, bool blockStart, std::uint64_t offset) {
    if (reports_ % kGroup == 0) {
        offsets_.push_back(offset);
    }
    // The first line opens a block even without blockStart, so blocks_.back() below exists.
    if (blockStart || reports_ == 0) {
        blocks_.push_back({reports_, 0});
    }
    ++blocks_.back().count;
    if (report.second != 0) {
        secondMarks_.push_back(reports_);
    }
    partial_.Add(report);
    ++reports_;
    if (reports_ % kGroup == 0) {
        AddWholeGroup(partial_);
        partial_ = {};
    }
}

// A level gains a range for every two of the level below.
void ReportLogIndex::AddWholeGroup(const ReportRange& range) {
    levels_[0].push_back(range);
    // This works like a carry in binary counting. The fourth group makes level 0 four long, which
    // adds a second range to level 1, which in turn adds the first range to level 2; that level is
    // now odd and the loop ends.
    for (std::size_t level = 0; levels_[level].size() % 2 == 0; ++level) {
        if (level + 1 == levels_.size()) {
            levels_.emplace_back();
        }
        ReportRange pair = levels_[level][levels_[level].size() - 2];
        pair.Add(levels_[level].back());
        levels_[level + 1].push_back(pair);
    }
}

void ReportLogIndex::TruncateToGroup(std::size_t group) {
    if (group >= offsets_.size()) {
        return;
    }
    reports_ = group * kGroup;
    offsets_.resize(group);
    partial_ = {};
    for (std::size_t level = 0; level < levels_.size(); ++level) {
        // Level k has one range for every 2^k whole groups. Cut back to 5 groups, the levels keep
        // 5, 2 and 1 ranges.
        levels_[level].resize(std::min(levels_[level].size(), group >> level));
    }
    // Empty top levels must go, or the index would compare unequal to one built afresh from the
    // same lines.
    while (levels_.size() > 1 && levels_.back().empty()) {
        levels_.pop_back();
    }
    while (!blocks_.empty() && blocks_.back().first >= reports_) {
        blocks_.pop_back();
    }
    // The last block left may have reached past the cut, so its count is shortened to end there.
    if (!blocks_.empty()) {
        blocks_.back().count = reports_ - blocks_.back().first;
    }
    while (!secondMarks_.empty() && secondMarks_.back() >= reports_) {
        secondMarks_.pop_back();
    }
}

ReportRange ReportLogIndex::GroupRange(std::size_t firstGroup, std::size_t count) const {
    const std::size_t whole = levels_[0].size();
    // Limiting count before adding keeps the sum from overflowing when a caller asks for
    // everything with a huge count.
    const std::size_t end =
        std::min(offsets_.size(), firstGroup + std::min(count, offsets_.size()));
    ReportRange range;
    if (end > whole && firstGroup < end) {
        range.Add(partial_);
    }
    // Up the pyramid: an odd end at a level is a range of its own, the rest pairs up.
    std::size_t a = std::min(firstGroup, whole);
    std::size_t b = std::min(end, whole);
    // For groups 1 to 5 out of 8, level 0 gives group 1, then level 1 gives its ranges 1 and 2
    // (groups 2-3 and 4-5), and a meets b. At most two ranges are taken from a level.
    for (std::size_t level = 0; a < b && level < levels_.size(); ++level) {
        if (a % 2 == 1) {
            range.Add(levels_[level][a++]);
        }
        if (b % 2 == 1) {
            range.Add(levels_[level][--b]);
        }
        a /= 2;
        b /= 2;
    }
    return range;
}

ReportRange ReportLogIndex::Range(std::uint64_t first, std::uint64_t count,
                                  const ReportReader& read) const {
    // A first line past the end gives end == first, hence an empty result, and no sum can pass
    // reports_ unless first already does.
    const std::uint64_t end = first + std::min(count, reports_ - std::min(first, reports_));
    ReportRange range;
    std::vector<Report> reports;
    const auto readInto = [&](std::uint64_t from, std::uint64_t to) {
        if (from < to) {
            read(from, static_cast<std::size_t>(to - from), reports);
            for (const Report& report : reports) {
                range.Add(report);
            }
        }
    };
    const std::uint64_t wholeFrom = (first + kGroup - 1) / kGroup;
    const std::uint64_t wholeTo = end / kGroup;
    if (first >= end) {
        return range;
    }
    if (wholeFrom >= wholeTo) {
        readInto(first, end);
        return range;
    }
    readInto(first, wholeFrom * kGroup);
    range.Add(GroupRange(static_cast<std::size_t>(wholeFrom),
                         static_cast<std::size_t>(wholeTo - wholeFrom)));
    readInto(wholeTo * kGroup, end);
    return range;
}

ReportLogIndex::Parts ReportLogIndex::TakeParts() const {
    return {reports_, offsets_, levels_[0], partial_, blocks_, secondMarks_};
}

std::optional<ReportLogIndex> ReportLogIndex::FromParts(Parts parts) {
    const std::uint64_t reports = parts.reports;
    const bool fits =
        parts.offsets.size() == (reports + kGroup - 1) / kGroup &&
        parts.groups.size() == reports / kGroup &&
        parts.partial.Empty() == (reports % kGroup == 0) &&
        std::adjacent_find(parts.offsets.begin(), parts.offsets.end(), std::greater_equal<>()) ==
            parts.offsets.end() &&
        std::none_of(parts.groups.begin(), parts.groups.end(),
                     [](const ReportRange& range) {
                         return std::any_of(range.axes.begin(), range.axes.end(),
                                            [](const AxisRange& axis) { return axis.Empty(); });
                     }) &&
        std::adjacent_find(parts.secondMarks.begin(), parts.secondMarks.end(),
                           std::greater_equal<>()) == parts.secondMarks.end() &&
        (parts.secondMarks.empty() || parts.secondMarks.back() < reports);
    // The blocks follow one another from the first data line to the last.
    std::uint64_t next = 0;
    bool blocksFit = (reports == 0) == parts.blocks.empty();
    for (const IndexedBlock& block : parts.blocks) {
        blocksFit = blocksFit && block.first == next && block.count > 0;
        next = block.first + block.count;
    }
    if (!fits || !blocksFit || next != reports) {
        return std::nullopt;
    }
    ReportLogIndex index;
    index.reports_ = reports;
    index.offsets_ = std::move(parts.offsets);
    // Replaying the base groups rebuilds the upper levels, so they cannot disagree with it.
    for (const ReportRange& range : parts.groups) {
        index.AddWholeGroup(range);
    }
    index.partial_ = parts.partial;
    index.blocks_ = std::move(parts.blocks);
    index.secondMarks_ = std::move(parts.secondMarks);
    return index;
}

}  // namespace tarvik::report_log
