/*
 * Checks the file that records live measurements as blocks of report lines between BEGIN and END
 * markers. Create writes the header and takes hold of the file, BeginBlock and EndBlock frame each
 * run, AppendReport adds a line per tick, and Close lets the file go. The tests read the file back
 * as text or through the report log reader, and use a faulty disk for failed writes. Errors come
 * back as values that are true on failure, so ASSERT_FALSE asserts success.
 */
#include "trace/core/live_record_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "report_log/report_log_reader.h"
#include "tests/support/faulty_file_ops.h"
#include "tests/support/temp_dir.h"
#include "trace/core/tick_counters.h"

namespace tarvik::trace {
namespace {

using testing::ReadUtf16LeAscii;
using testing::TempDir;

const report_log::ReportLogHeader kHeader{0x2, "SN1", {}, "2 G", "150 Hz"};

// What follows the header in the file.
std::string Body(const std::filesystem::path& path) {
    // The header is cut off by its length, so the file must have been created with kHeader; substr
    // throws if the file is shorter than that.
    return ReadUtf16LeAscii(path).substr(report_log::BuildReportLogHeader(kHeader).size());
}

TEST(LiveRecordFileTest, EachRunIsAClosedBlockThatReadsBackAsWritten) {
    TempDir dir;
    const auto path = dir / "live.csv";
    LiveRecordFile file;
    ASSERT_FALSE(file.Create(path, kHeader));
    EXPECT_EQ(ReadUtf16LeAscii(path), report_log::BuildReportLogHeader(kHeader));
    EXPECT_EQ(file.Path(), path);

    TickCounters counters;
    // Start, two recorded ticks, Stop; Start, Stop; Start, Stop after the sensor went away.
    ASSERT_FALSE(file.BeginBlock());
    for (int tick = 0; tick < 2; ++tick) {
        const TickMark mark = counters.Advance();
        // The file stores readings relative to 8192: 512 becomes -7680, 8192 becomes 0 and 8200
        // becomes 8.
        ASSERT_FALSE(file.AppendReport(mark.counter, {512, 8192, 8200}, mark.second));
    }
    ASSERT_FALSE(file.EndBlock());
    ASSERT_FALSE(file.BeginBlock());
    ASSERT_FALSE(file.EndBlock());
    ASSERT_FALSE(file.BeginBlock());
    ASSERT_FALSE(file.BeginBlock()) << "a second Start adds no marker";
    ASSERT_FALSE(file.EndBlock());
    ASSERT_FALSE(file.EndBlock()) << "a second Stop adds no marker";
    ASSERT_FALSE(file.Close());

    // The last END has no line break; one stands after END only where another block follows.
    EXPECT_EQ(Body(path),
              "---BEGIN---\r\n"
              "1;\t-7680;\t0;\t8;\t0;\r\n"
              "2;\t-7680;\t0;\t8;\t0;\r\n"
              "---END---\r\n---BEGIN---\r\n---END---\r\n---BEGIN---\r\n---END---");
    const report_log::ReportLogReading reading = report_log::ReadReportLogFile(path);
    EXPECT_EQ(reading.dataLines, 2u) << "no neutral reports for the empty runs";
}

TEST(LiveRecordFileTest, TheFirstLineAfterTheCountersWereResetHasCounterOne) {
    TempDir dir;
    TickCounters counters;
    // Enough ticks to move the counter well past one, so the line below can start at 1 only
    // because of the reset.
    for (int tick = 0; tick < 300; ++tick) {
        counters.Advance();
    }
    // New or a new live record file resets the counters.
    counters.Reset();
    LiveRecordFile file;
    ASSERT_FALSE(file.Create(dir / "again.csv", kHeader));
    ASSERT_FALSE(file.BeginBlock());
    const TickMark mark = counters.Advance();
    ASSERT_FALSE(file.AppendReport(mark.counter, {8192, 8192, 8192}, mark.second));
    ASSERT_FALSE(file.EndBlock());
    EXPECT_TRUE(Body(dir / "again.csv").starts_with("---BEGIN---\r\n1;\t"))
        << Body(dir / "again.csv");
}

TEST(LiveRecordFileTest, AFailedWriteIsToldOnceAndLeavesNoPartOfALine) {
    TempDir dir;
    const auto path = dir / "full.csv";
    testing::FaultyFileOps disk;
    LiveRecordFile file(disk);
    ASSERT_FALSE(file.Create(path, kHeader));
    ASSERT_FALSE(file.BeginBlock());
    ASSERT_FALSE(file.AppendReport(1, {8192, 8192, 8192}, 0));
    disk.spaceLeft = 7;
    EXPECT_EQ(file.AppendReport(2, {8192, 8192, 8192}, 0), std::errc::no_space_on_device);
    // No error does not mean that the line was written: after the first failure later lines and
    // the END marker are dropped silently, as the body below shows. A caller has to act on the
    // first error.
    EXPECT_FALSE(file.AppendReport(3, {8192, 8192, 8192}, 0)) << "told only once";
    EXPECT_FALSE(file.EndBlock());
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(Body(path), "---BEGIN---\r\n1;\t0;\t0;\t0;\t0;\r\n");
}

TEST(LiveRecordFileTest, AFailedMarkerIsToldLikeALine) {
    TempDir dir;
    testing::FaultyFileOps disk;
    LiveRecordFile file(disk);
    ASSERT_FALSE(file.Create(dir / "full.csv", kHeader));
    disk.spaceLeft = 0;
    EXPECT_EQ(file.BeginBlock(), std::errc::no_space_on_device);
    // The failure was already reported by BeginBlock, so ending the block stays quiet.
    EXPECT_FALSE(file.EndBlock());
}

TEST(LiveRecordFileTest, TheOpenFileIsHeldAgainstOtherWritersAndReaders) {
    TempDir dir;
    const auto path = dir / "held.csv";
    LiveRecordFile file;
    ASSERT_FALSE(file.Create(path, kHeader));
    LiveRecordFile second;
    // The hold works even between two objects in the same process, and the refused one stays
    // closed.
    EXPECT_EQ(second.Create(path, kHeader), std::errc::operation_would_block);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(report_log::ReadReportLogFile(path).error, std::errc::operation_would_block);
    ASSERT_FALSE(file.Close());
    EXPECT_TRUE(file.Path().empty());
    EXPECT_FALSE(report_log::ReadReportLogFile(path).error) << "closing lets it go";
}

TEST(LiveRecordFileTest, CreateEmptiesAnEarlierFileAndAFailureKeepsTheOpenFile) {
    TempDir dir;
    const auto path = dir / "earlier.csv";
    std::ofstream(path) << "an earlier file with more in it than a header of a report log has";
    LiveRecordFile file;
    ASSERT_FALSE(file.Create(path, kHeader));
    EXPECT_EQ(ReadUtf16LeAscii(path), report_log::BuildReportLogHeader(kHeader));
    // The new file has to be opened before the old one is given up. The block begun after this
    // failure still lands in the first file, as its body shows further down.
    EXPECT_EQ(file.Create(dir / "missing" / "x.csv", kHeader),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(file.Path(), path) << "the earlier file stays open";
    ASSERT_FALSE(file.BeginBlock());
    ASSERT_FALSE(file.AppendReport(1, {8192, 8192, 8192}, 0));

    const auto next = dir / "next.csv";
    ASSERT_FALSE(file.Create(next, kHeader));
    EXPECT_EQ(file.Path(), next);
    EXPECT_EQ(Body(path), "---BEGIN---\r\n1;\t0;\t0;\t0;\t0;\r\n") << "closed without END";
    LiveRecordFile other;
    EXPECT_FALSE(other.Create(path, kHeader)) << "the earlier file's lock was released";
    // The object's own hold on the file must not block it here, and the file is emptied down to
    // its header again.
    ASSERT_FALSE(file.Create(next, kHeader)) << "the open file is replaced by itself";
    EXPECT_EQ(ReadUtf16LeAscii(next), report_log::BuildReportLogHeader(kHeader));
}

TEST(LiveRecordFileTest, TheUiMayCloseTheFileWhileTheTickAppends) {
    TempDir dir;
    const auto path = dir / "busy.csv";
    LiveRecordFile file;
    ASSERT_FALSE(file.Create(path, kHeader));
    ASSERT_FALSE(file.BeginBlock());
    std::atomic<int> appended{0};
    std::thread tick([&] {
        for (int counter = 1; counter <= 2000; ++counter) {
            // Once the file is closed, appending does nothing and reports no error, so the ticking
            // thread need not know about the close.
            EXPECT_FALSE(file.AppendReport(counter, {8192, 8192, 8192}, 0));
            ++appended;
        }
    });
    // Waiting for 100 lines makes sure that the close comes after real writes. How many more get
    // in depends on timing, so the last check sets only a lower bound.
    while (appended < 100) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(file.Close());
    tick.join();
    EXPECT_GE(report_log::ReadReportLogFile(path).dataLines, 100u);
}

}  // namespace
}  // namespace tarvik::trace
