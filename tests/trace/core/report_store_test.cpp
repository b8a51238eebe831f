/*
 * Exercises the fixed-size ring of reports through pushes, range copies, snapshots and wholesale
 * replacement. Index 0 is the oldest entry and the last index the newest, wherever the ring
 * currently begins. Beside the reports, the store tracks which entries are real and where blocks
 * start, and both shift down by one with each push into the full ring. Numbered reports make every
 * position recognisable, and BlocksOf reads the block data for a range. The last test lets a
 * writer thread and a reader share one store.
 */
#include "trace/core/report_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace tarvik::trace {
namespace {

// A report that tells which push it came from.
report_log::Report Numbered(std::size_t n) {
    // The cast wraps above 65535, so n and n + 65536 share x, y and z. The quotient n / 7 in the
    // last field still tells them apart.
    const auto v = static_cast<std::uint16_t>(n);
    return {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2),
            static_cast<std::uint16_t>(n / 7)};
}

// A store pushed one round and `extra` reports more, so its oldest entry lies inside the ring.
void PushRoundAndMore(ReportStore& store, std::size_t extra) {
    // The first `extra` reports are overwritten, so index i ends up holding Numbered(i + extra).
    for (std::size_t n = 0; n < report_log::kReportStoreSize + extra; ++n) {
        store.Push(Numbered(n));
    }
}

TEST(ReportStoreTest, AFreshStoreHoldsOnlyNeutralReports) {
    const ReportStore store;
    const auto reports = store.Snapshot();
    for (const report_log::Report& report : *reports) {
        ASSERT_EQ(report, (report_log::Report{8192, 8192, 8192, 0}));
    }
}

TEST(ReportStoreTest, AfterAFullRoundOfPushesItHoldsOnlyPushedReportsOldestFirst) {
    ReportStore store;
    PushRoundAndMore(store, 3);
    const auto reports = store.Snapshot();
    for (std::size_t i = 0; i < report_log::kReportStoreSize; ++i) {
        ASSERT_EQ((*reports)[i], Numbered(i + 3)) << "index " << i;
    }
}

TEST(ReportStoreTest, CopiesGiveTheAskedIndicesAcrossTheRingsEnd) {
    ReportStore store;
    // Index kReportStoreSize - 500 is the first pushed into the ring's start again.
    PushRoundAndMore(store, 500);
    struct Case {
        std::size_t firstIndex;
        std::size_t asked;
        std::size_t copied;
    };
    // The second case straddles the ring's end with five reports on each side. The third asks for
    // 30 where only 20 remain and gets 20; the fourth begins past the newest report and gets none.
    const Case cases[] = {
        {0, 10, 10},
        {report_log::kReportStoreSize - 505, 10, 10},
        {report_log::kReportStoreSize - 20, 30, 20},
        {report_log::kReportStoreSize, 5, 0},
    };
    for (const Case& c : cases) {
        std::vector<report_log::Report> out(c.asked);
        ASSERT_EQ(store.CopyRange(c.firstIndex, out), c.copied) << c.firstIndex;
        for (std::size_t i = 0; i < c.copied; ++i) {
            EXPECT_EQ(out[i], Numbered(c.firstIndex + i + 500)) << c.firstIndex << "+" << i;
        }
    }

    std::vector<report_log::Report> newest(3);
    ASSERT_EQ(store.CopyRange(report_log::kReportStoreSize - 3, newest), 3u);
    // Index kReportStoreSize - 3 plus the 500 overwritten reports gives number kReportStoreSize +
    // 497.
    EXPECT_EQ(newest[0], Numbered(report_log::kReportStoreSize + 497));
    EXPECT_EQ(newest[2], Numbered(report_log::kReportStoreSize + 499));
    // One more than the store holds, so the copy has to stop at the store's size.
    std::vector<report_log::Report> moreThanHeld(report_log::kReportStoreSize + 1);
    EXPECT_EQ(store.CopyRange(0, moreThanHeld), report_log::kReportStoreSize);
    EXPECT_EQ(moreThanHeld[0], Numbered(500));
}

TEST(ReportStoreTest, ClearAndReplaceTakeTheWholeStoreAtOnce) {
    ReportStore store;
    PushRoundAndMore(store, 123);
    auto replacement = std::make_unique<report_log::ReportArray>();
    for (std::size_t i = 0; i < report_log::kReportStoreSize; ++i) {
        (*replacement)[i] = Numbered(2 * i);
    }
    // Copied before the move, because the moved-from pointer no longer leads to the array.
    const report_log::ReportArray expected = *replacement;
    store.Replace(std::move(replacement), std::vector<std::size_t>{0});
    EXPECT_EQ(*store.Snapshot(), expected);

    // The push drops Numbered(0), so the replacement's second entry, Numbered(2), moves to index
    // 0.
    store.Push(Numbered(1));
    std::vector<report_log::Report> ends(1);
    store.CopyRange(0, ends);
    EXPECT_EQ(ends[0], Numbered(2)) << "the replacement's index 0 was dropped";
    store.CopyRange(report_log::kReportStoreSize - 1, ends);
    EXPECT_EQ(ends[0], Numbered(1));

    store.Clear();
    EXPECT_EQ(*store.Snapshot(), report_log::ReportArray{});
}

// The blocks among `count` copied reports from `firstIndex` on.
CopiedBlocks BlocksOf(const ReportStore& store, std::size_t firstIndex, std::size_t count) {
    std::vector<report_log::Report> out(count);
    CopiedBlocks blocks;
    // The positions in `blocks` count from firstIndex, not from the store's start. The copied
    // reports themselves are not needed here.
    store.CopyBlocks(firstIndex, out, blocks);
    return blocks;
}

constexpr std::size_t kSize = report_log::kReportStoreSize;

TEST(ReportStoreTest, AFreshOrClearedStoreHoldsNoRealReport) {
    ReportStore store;
    CopiedBlocks blocks = BlocksOf(store, 0, kSize);
    EXPECT_EQ(blocks.count, kSize);
    // Without a real report, firstReal equals the number copied, which makes the real count 0.
    EXPECT_EQ(blocks.firstReal, kSize);
    EXPECT_EQ(blocks.RealCount(), 0u);
    EXPECT_TRUE(blocks.blockStarts.empty());
    store.BeginBlock();
    EXPECT_TRUE(BlocksOf(store, 0, kSize).blockStarts.empty()) << "a block without reports";

    PushRoundAndMore(store, 7);
    store.Clear();
    blocks = BlocksOf(store, kSize - 10, 10);
    // Relative to the range again: 10 copied, none real, although the store was full of real
    // reports before Clear.
    EXPECT_EQ(blocks.firstReal, 10u);
    EXPECT_TRUE(blocks.blockStarts.empty());
}

TEST(ReportStoreTest, PushesAreRealAndEachBeginBlockStartsABlockAtTheNextPush) {
    ReportStore store;
    store.BeginBlock();
    for (std::size_t n = 0; n < 5; ++n) {
        store.Push(Numbered(n));
    }
    store.BeginBlock();
    store.BeginBlock();  // told twice, or a Start and Stop without a report: one start
    for (std::size_t n = 0; n < 3; ++n) {
        store.Push(Numbered(n));
    }
    store.BeginBlock();  // no report follows yet
    CopiedBlocks blocks = BlocksOf(store, kSize - 20, 20);
    EXPECT_EQ(blocks.count, 20u);
    // 5 + 3 = 8 real reports, so the first is at 20 - 8 = 12 and the second block starts at 12 + 5
    // = 17.
    EXPECT_EQ(blocks.firstReal, 12u);
    EXPECT_EQ(blocks.RealCount(), 8u);
    EXPECT_EQ(blocks.blockStarts, (std::vector<std::size_t>{12, 17}));

    // A range that begins inside the real reports, and one that ends before the second block.
    blocks = BlocksOf(store, kSize - 6, 6);
    EXPECT_EQ(blocks.firstReal, 0u);
    // The range opens in the middle of the first block, yet its first report is listed as a start.
    // The second block follows after the 3 remaining reports of the first.
    EXPECT_EQ(blocks.blockStarts, (std::vector<std::size_t>{0, 3}));
    blocks = BlocksOf(store, kSize - 10, 5);
    // Two neutral entries and then the first three reports of the first block. The second block
    // begins at kSize - 3, beyond this range.
    EXPECT_EQ(blocks.firstReal, 2u);
    EXPECT_EQ(blocks.blockStarts, (std::vector<std::size_t>{2}));

    const ReportStore::BlockSnapshot snapshot = store.SnapshotBlocks();
    EXPECT_EQ(*snapshot.reports, *store.Snapshot());
    // A snapshot covers the whole store, so its starts are store indices.
    EXPECT_EQ(snapshot.blockStarts, (std::vector<std::size_t>{kSize - 8, kSize - 3}));
}

TEST(ReportStoreTest, StartsDropOffAsTheirReportsScrollOut) {
    ReportStore store;
    store.Push(Numbered(0));
    store.BeginBlock();
    store.Push(Numbered(1));
    // With the two pushes before, this makes kSize + 1 in all: exactly the first report falls out
    // and the second lands on index 0.
    for (std::size_t n = 0; n < kSize - 1; ++n) {
        store.Push(Numbered(n));
    }
    // The second block's first report is now index 0: every entry is real, one block.
    CopiedBlocks blocks = BlocksOf(store, 0, kSize);
    EXPECT_EQ(blocks.firstReal, 0u);
    EXPECT_EQ(blocks.blockStarts, (std::vector<std::size_t>{0}));
}

TEST(ReportStoreTest, BeyondTheMostStartsTheOldestBlockIsNoLongerReal) {
    ReportStore store;
    // The first real report implies one start in addition to the kMostBlockStarts kept, so two of
    // these blocks are too many. Their four reports no longer count as real.
    const std::size_t blocks = ReportStore::kMostBlockStarts + 3;
    for (std::size_t n = 0; n < blocks; ++n) {
        store.BeginBlock();
        store.Push(Numbered(n));
        store.Push(Numbered(n));
    }
    const CopiedBlocks copied = BlocksOf(store, 0, kSize);
    // The first block is implied by the first real report; kMostBlockStarts follow it.
    EXPECT_EQ(copied.blockStarts.size(), ReportStore::kMostBlockStarts + 1);
    EXPECT_EQ(copied.RealCount(), 2 * (ReportStore::kMostBlockStarts + 1));
    for (std::size_t n = 0; n < copied.blockStarts.size(); ++n) {
        // Two reports per block put the starts two apart.
        ASSERT_EQ(copied.blockStarts[n], copied.firstReal + 2 * n);
    }
}

TEST(ReportStoreTest, ReplaceTakesTheRealReportsAndBlocksOfAnOpenedLog) {
    ReportStore store;
    // The entries are all default ones. What makes them real is the list of starts: everything
    // from the first start on counts.
    store.Replace(std::make_unique<report_log::ReportArray>(),
                  std::vector<std::size_t>{kSize - 30, kSize - 10, kSize - 4});
    CopiedBlocks blocks = BlocksOf(store, kSize - 40, 40);
    EXPECT_EQ(blocks.firstReal, 10u);
    EXPECT_EQ(blocks.blockStarts, (std::vector<std::size_t>{10, 30, 36}));
    store.Push(Numbered(1));
    blocks = BlocksOf(store, kSize - 40, 40);
    // Everything moved down by one and no start was added, because no BeginBlock came before the
    // push.
    EXPECT_EQ(blocks.blockStarts, (std::vector<std::size_t>{9, 29, 35}))
        << "a push goes on the last block";

    // An empty list of starts means that no entry is real.
    store.Replace(std::make_unique<report_log::ReportArray>(), {});
    EXPECT_EQ(BlocksOf(store, 0, kSize).RealCount(), 0u) << "a log without data lines";
}

TEST(ReportStoreTest, AReaderNeverSeesHalfAPush) {
    ReportStore store;
    // Two reports in sequence beforehand, so the reader's check for consecutive values holds from
    // its first pass.
    store.Push({1, 1, 1, 1});
    store.Push({2, 2, 2, 2});
    std::thread tick([&store] {
        // Ends when the 16-bit value wraps from 65535 to 0.
        for (std::uint16_t v = 3; v != 0; ++v) {
            store.Push({v, v, v, v});
        }
    });
    std::vector<report_log::Report> newest(2);
    for (int pass = 0; pass < 20000; ++pass) {
        // Both reports come from a single call. Two separate calls could have a push between them
        // and break the step of one checked below.
        store.CopyRange(report_log::kReportStoreSize - newest.size(), newest);
        for (const report_log::Report& r : newest) {
            ASSERT_TRUE(r.x == r.y && r.y == r.z && r.z == r.second) << "torn at " << r.x;
        }
        ASSERT_EQ(newest[1].x, static_cast<std::uint16_t>(newest[0].x + 1));
    }
    tick.join();
}

}  // namespace
}  // namespace tarvik::trace
