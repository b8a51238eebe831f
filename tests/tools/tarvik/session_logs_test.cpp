/*
 * Checks SessionLogs by handing it batches of made-up reports and reading the CSV log back from a
 * temporary folder. Batch derives the X count from the Counter, so a log line shows which report
 * it came from, and Body cuts off the header before the comparison. The tests go through repeated
 * and missing Counters, a second writer on the same log, and the second mark.
 */
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tools/tarvik/session_logs.h"

namespace tarvik::cli {
namespace {

using std::chrono::milliseconds;

// X is 8192 plus the Counter while Y and Z stay at 8192, the count logged as 0. Counter 9 has X =
// 8201 and gives a line of 9, 9, 0, 0.
mqtt::ReportBatch Batch(std::int32_t firstCounter, std::size_t reports = 3) {
    mqtt::ReportBatch batch;
    batch.serial = "TP-0001";
    batch.model = "TRKPRIM";
    batch.device = 1;
    batch.rangeText = "2 G";
    batch.bandwidthText = "150 Hz";
    batch.session = mqtt::WallClock::time_point(milliseconds(1'766'052'900'125));
    batch.firstCounter = firstCounter;
    batch.firstTime = batch.session;
    for (std::size_t i = 0; i < reports; ++i) {
        const auto count = static_cast<std::uint16_t>(8192 + firstCounter + i);
        batch.counts.push_back({count, 8192, 8192});
    }
    return batch;
}

// The log's lines after its header.
std::string Body(const std::filesystem::path& log) {
    const std::string text = testing::ReadUtf16LeAscii(log);
    // 19 is the length of the searched line with its CR LF, so the result begins at "---BEGIN---".
    // The text has to match batch.bandwidthText.
    return text.substr(text.find("Bandwidth: 150 Hz\r\n") + 19);
}

TEST(SessionLogsTest, EachReportOnceInCounterOrderAndAGapEndsTheBlock) {
    const testing::TempDir dir;
    const std::string name = SessionLogs::LogName("TP-0001", Batch(1).session);
    EXPECT_EQ(name, "TP-0001_20251218T101500.125Z.csv");
    {
        SessionLogs logs(dir.Path());
        std::error_code error;
        std::filesystem::path path;
        // Delivered again whole, again in part, then after a gap of reports 7 and 8.
        for (const auto& [first, written] : std::vector<std::pair<int, std::size_t>>{
                 {1, 3}, {4, 3}, {4, 0}, {2, 0}, {5, 1}, {9, 3}}) {
            // The count returned is that of new reports. Batch(5) holds 5, 6 and 7, and as 6 was
            // the last one written, 7 alone is added. Batch(9) then skips 8, which ends the block
            // and begins another.
            EXPECT_EQ(logs.Write(Batch(first), error, path), written) << first;
            EXPECT_FALSE(error);
        }
        EXPECT_EQ(path, dir / name);
        EXPECT_FALSE(logs.CloseAll());
    }
    EXPECT_EQ(Body(dir / name),
              "---BEGIN---\r\n"
              "1;\t1;\t0;\t0;\t0;\r\n2;\t2;\t0;\t0;\t0;\r\n3;\t3;\t0;\t0;\t0;\r\n"
              "4;\t4;\t0;\t0;\t0;\r\n5;\t5;\t0;\t0;\t0;\r\n6;\t6;\t0;\t0;\t0;\r\n"
              "7;\t7;\t0;\t0;\t0;\r\n"
              "---END---\r\n---BEGIN---\r\n"
              "9;\t9;\t0;\t0;\t0;\r\n10;\t10;\t0;\t0;\t0;\r\n11;\t11;\t0;\t0;\t0;\r\n"
              "---END---");

    // A subscriber that comes back takes the log up where it ends.
    SessionLogs again(dir.Path());
    std::error_code error;
    std::filesystem::path path;
    // This object has written nothing yet, so it can know that 9 to 11 are present only from the
    // log on disk.
    EXPECT_EQ(again.Write(Batch(9), error, path), 0U);
    // 12 follows 11 without a gap and still gets its own block, because CloseAll had ended the
    // earlier one.
    EXPECT_EQ(again.Write(Batch(12, 1), error, path), 1U);
    EXPECT_FALSE(again.CloseAll());
    EXPECT_TRUE(Body(dir / name)
                    .ends_with("11;\t11;\t0;\t0;\t0;\r\n---END---\r\n---BEGIN---\r\n"
                               "12;\t12;\t0;\t0;\t0;\r\n---END---"));
}

TEST(SessionLogsTest, TheSecondMarkFollowsTheCounter) {
    const testing::TempDir dir;
    SessionLogs logs(dir.Path());
    std::error_code error;
    std::filesystem::path path;
    logs.Write(Batch(124, 3), error, path);
    logs.CloseAll();
    // The mark is the Counter divided by 125 where that leaves no remainder: 125 gives 1, while
    // 124 and 126 give 0.
    EXPECT_NE(Body(path).find("124;\t124;\t0;\t0;\t0;\r\n125;\t125;\t0;\t0;\t1;\r\n126;"),
              std::string::npos);
}

}  // namespace
}  // namespace tarvik::cli
