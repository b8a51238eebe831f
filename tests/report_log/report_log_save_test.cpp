/*
 * Saves report stores to files and checks both the exact text written and what the reader makes of
 * it again. The first tests cover the format: header, block markers, the counter as the index in
 * the store, and axes written less the neutral count. The others cover the replacing of a file,
 * where a save must either put the whole new log in place or leave the earlier file untouched,
 * with no temporary file beside it in both cases.
 */
#include "report_log/report_log_save.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "report_log/report_log_reader.h"
#include "tests/support/faulty_file_ops.h"
#include "tests/support/temp_dir.h"
#include "trace/core/live_record_file.h"

namespace tarvik::report_log {
namespace {

using testing::FilesIn;
using testing::ReadBytes;
using testing::ReadUtf16LeAscii;
using testing::TempDir;

TEST(ReportLogSaveTest, SaveThenOpenRestoresEveryEntryForBothModels) {
    struct Case {
        const char* model;
        std::uint16_t centre;
        std::uint16_t spread;
        // What a reading at the model's centre looks like in the file. The writer subtracts 8192
        // for both models, so a centre of 512 is written as 512 - 8192 = -7680.
        const char* zeroLine;
    };
    const Case cases[] = {
        {"TRKPRIM", 8192, 8191, "\r\n0;\t0;\t0;\t0;\t0;\r\n"},
        {"TRKBAS", 512, 511, "\r\n0;\t-7680;\t-7680;\t-7680;\t0;\r\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::mt19937 random(c.centre);
        // Gives counts of 1 to 16383 for a centre of 8192 and 1 to 1023 for a centre of 512. Zero
        // is left to the last entry, set by hand below.
        std::uniform_int_distribution<int> count(c.centre - c.spread, c.centre + c.spread);
        std::uniform_int_distribution<int> second(0, 65535);
        auto reports = std::make_unique<ReportArray>();
        for (Report& r : *reports) {
            r = {static_cast<std::uint16_t>(count(random)),
                 static_cast<std::uint16_t>(count(random)),
                 static_cast<std::uint16_t>(count(random)),
                 static_cast<std::uint16_t>(second(random))};
        }
        // The zero reading at index 0, the extremes at the end.
        reports->front() = {c.centre, c.centre, c.centre, 0};
        reports->back() = {0, static_cast<std::uint16_t>(2 * c.centre - 1), 0, 65535};

        const auto path = dir / (std::string(c.model) + ".csv");
        ASSERT_FALSE(SaveReportLog(path, {}, *reports)) << c.model;
        const ReportLogReading reading = ReadReportLogFile(path);
        ASSERT_FALSE(reading.error) << c.model;
        EXPECT_EQ(reading.dataLines, kReportStoreSize);
        EXPECT_TRUE(*reading.reports == *reports) << c.model;
        // The zero line starts with CR LF and the counter 0, so a match shows that it comes
        // directly after BEGIN as the first data line.
        EXPECT_NE(ReadUtf16LeAscii(path).find(std::string("---BEGIN---") + c.zeroLine),
                  std::string::npos)
            << c.model;
    }
}

TEST(ReportLogSaveTest, AFreshStoreIsSavedAsHeaderThenIndexedNeutralLinesThenEnd) {
    TempDir dir;
    const auto path = dir / "fresh.csv";
    ASSERT_FALSE(SaveReportLog(path, {}, ReportArray{}));
    const std::string text = ReadUtf16LeAscii(path);
    const std::string header = BuildReportLogHeader({});
    EXPECT_TRUE(text.starts_with(header + "---BEGIN---\r\n0;\t0;\t0;\t0;\t0;\r\n1;\t"))
        << text.substr(0, 200);
    EXPECT_TRUE(text.ends_with("\r\n99999;\t0;\t0;\t0;\t0;\r\n---END---"))
        << text.substr(text.size() - 40);
    // Seven header lines, BEGIN and 100,000 data lines end in a newline. END does not, as the file
    // stops right after it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7 + 1 + 100000);
}

TEST(ReportLogSaveTest, WithBlockStartsOnlyTheRealReportsAreSavedEachBlockOnItsOwn) {
    TempDir dir;
    auto reports = std::make_unique<ReportArray>();
    // Reports before index 99,000 stay neutral. The first real one has X 8192 + 0, written as 0,
    // then 8000 - 8192 = -192, 8300 - 8192 = 108, and the second 99,000 / 125 = 792.
    for (std::size_t i = kReportStoreSize - 1000; i < kReportStoreSize; ++i) {
        (*reports)[i] = {static_cast<std::uint16_t>(8192 + i % 50), 8000, 8300,
                         static_cast<std::uint16_t>(i % 125 == 0 ? i / 125 : 0)};
    }
    // Block starts are indexes in the store, here 99,000 and 99,600, so the counters in the file
    // also begin at 99,000.
    const std::size_t starts[] = {kReportStoreSize - 1000, kReportStoreSize - 400};
    const auto path = dir / "real.csv";
    ASSERT_FALSE(SaveReportLog(path, {}, *reports, starts));
    const std::string text = ReadUtf16LeAscii(path);
    EXPECT_TRUE(text.starts_with(BuildReportLogHeader({}) +
                                 "---BEGIN---\r\n99000;\t0;\t-192;\t108;\t792;\r\n"))
        << text.substr(0, 300);
    EXPECT_NE(
        text.find("\r\n99599;\t49;\t-192;\t108;\t0;\r\n---END---\r\n---BEGIN---\r\n99600;\t0;\t"),
        std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n99999;\t49;\t-192;\t108;\t0;\r\n---END---"));
    // To the header, BEGIN and 1000 data lines come two more lines, the END and BEGIN between the
    // two blocks.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7 + 1 + 1000 + 2);

    // Open fills the same store as Open of the whole array saved, and knows the blocks.
    const ReportLogReading reading = ReadReportLogFile(path);
    ASSERT_FALSE(reading.error);
    EXPECT_EQ(reading.dataLines, 1000u);
    // The reader puts its 1000 lines at the end of the store and leaves neutral reports in front,
    // which is just what the saved array held there.
    EXPECT_TRUE(*reading.reports == *reports);
    EXPECT_EQ(reading.blockStarts,
              (std::vector<std::size_t>(std::begin(starts), std::end(starts))));
    const auto whole = dir / "whole.csv";
    ASSERT_FALSE(SaveReportLog(whole, {}, *reports));
    EXPECT_TRUE(*ReadReportLogFile(whole).reports == *reading.reports);
    EXPECT_EQ(ReadReportLogFile(whole).blockStarts, std::vector<std::size_t>{0});

    // Nothing real: one empty block, which opens as no reports.
    const auto empty = dir / "empty.csv";
    // An empty list of starts is not the same as leaving the argument out: without it the whole
    // array is saved as one block, as in whole.csv above.
    ASSERT_FALSE(SaveReportLog(empty, {}, *reports, std::span<const std::size_t>()));
    EXPECT_EQ(ReadUtf16LeAscii(empty), BuildReportLogHeader({}) + "---BEGIN---\r\n---END---");
    EXPECT_TRUE(ReadReportLogFile(empty).NoReports());
}

TEST(ReportLogSaveTest, SaveReplacesAnEarlierFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto path = dir / "earlier.csv";
    // The temporary stream is destroyed at the end of this statement, so the text is on file and
    // the file closed before the save begins.
    std::ofstream(path) << "an earlier file";
    ASSERT_FALSE(SaveReportLog(path, {}, ReportArray{}));
    EXPECT_EQ(ReadReportLogFile(path).dataLines, kReportStoreSize);
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(ReportLogSaveTest, AFailedSaveLeavesTheEarlierFileAsItWas) {
    TempDir dir;
    const auto path = dir / "earlier.csv";
    std::ofstream(path) << "an earlier file";
    testing::FaultyFileOps fullDisk;
    // A full store takes over 3 million bytes, as each of its 100,000 lines has at least 16
    // characters of two bytes. The space therefore runs out in the middle of the save.
    fullDisk.spaceLeft = 100000;
    EXPECT_EQ(SaveReportLog(path, {}, ReportArray{}, fullDisk), std::errc::no_space_on_device);
    EXPECT_EQ(ReadBytes(path), "an earlier file");
    EXPECT_EQ(FilesIn(dir.Path()), 1u) << "no temporary file is left behind";
}

TEST(ReportLogSaveTest, AFileAnotherProgramHoldsIsNotReplaced) {
    TempDir dir;
    const auto path = dir / "live.csv";
    trace::LiveRecordFile live;
    ASSERT_FALSE(live.Create(path, {}));
    ASSERT_FALSE(live.BeginBlock());
    // The live file is open with a block begun, so replacing it would cut its writer off from the
    // path.
    EXPECT_EQ(SaveReportLog(path, {}, ReportArray{}), std::errc::operation_would_block);
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
    ASSERT_FALSE(live.EndBlock());
    ASSERT_FALSE(live.Close());
    // The writer goes on after the refused save, and its file holds just its own empty block. It
    // is closed first, so that nothing holds the file while it is read.
    EXPECT_TRUE(ReadUtf16LeAscii(path).ends_with("---BEGIN---\r\n---END---"));
}

}  // namespace
}  // namespace tarvik::report_log
