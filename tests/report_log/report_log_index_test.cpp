/*
 * Checks the index of a report log, and the spans read through it, against the same facts worked
 * out the slow way from the whole file. A test writes a log with a writer helper, reads its data
 * lines with ReadAll into plain vectors, indexes the file with Indexed, and compares ranges,
 * blocks, marks and spans of the two. Later tests append to a file or replace it between calls to
 * IndexReportLog and compare the updated index with one built from nothing. Expected values come
 * from the file just written, so the random logs need no stored results.
 */
#include "report_log/report_log_index.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "report_log/report_log_data_lines.h"
#include "report_log/report_log_error.h"
#include "report_log/report_log_indexing.h"
#include "report_log/report_log_span.h"
#include "tests/support/generated_report_log.h"
#include "tests/support/temp_dir.h"

namespace tarvik::report_log {
namespace {

using testing::GeneratedReportLog;
using testing::TempDir;

// Every data line of a log with its block flag, as Open reads them.
struct AllLines {
    std::vector<Report> reports;
    std::vector<std::uint64_t> blockStarts;
};

AllLines ReadAll(const std::filesystem::path& path) {
    AllLines all;
    const std::error_code error = ForEachDataLine(path, [&](const Report& report, bool start) {
        // The first data line counts as a block start even when its flag is not set, so
        // blockStarts is empty just when there are no reports.
        if (start || all.reports.empty()) {
            // Taken before the report is added, the size is the index that report is about to get.
            // The starts come out ascending, which the binary search in OpenOfJust needs.
            all.blockStarts.push_back(all.reports.size());
        }
        all.reports.push_back(report);
    });
    EXPECT_FALSE(error) << error.message();
    return all;
}

ReportRange BruteRange(const std::vector<Report>& reports, std::uint64_t first,
                       std::uint64_t count) {
    ReportRange range;
    // The sum first + count must not wrap: a count of UINT64_MAX works with a first of 0, but with
    // a first of 1 the sum would be 0 and the range empty. A span past the end is cut at the last
    // report.
    for (std::uint64_t i = first; i < first + count && i < reports.size(); ++i) {
        range.Add(reports[i]);
    }
    return range;
}

IndexedLog Indexed(const std::filesystem::path& path) {
    IndexedLog log;
    const std::error_code error = IndexReportLog(path, log);
    EXPECT_FALSE(error) << error.message();
    return log;
}

// Random counts with one-report spikes, in blocks of uneven lengths, second marks every 125.
std::vector<std::uint64_t> WriteRandomLog(const std::filesystem::path& path, std::uint64_t reports,
                                          unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> count(8000, 8400);
    std::uniform_int_distribution<int> blockLength(1, 3000);
    GeneratedReportLog log(path);
    std::vector<std::uint64_t> starts;
    std::uint64_t left = 0;
    for (std::uint64_t i = 0; i < reports; ++i) {
        // left counts the reports still to go in the open block. It starts at 0, so report 0 opens
        // the first block, with no End before it.
        if (left == 0) {
            if (i > 0) {
                log.End();
            }
            log.Begin();
            starts.push_back(i);
            left = static_cast<std::uint64_t>(blockLength(random));
        }
        --left;
        // Braced initialisers are evaluated in the order written, so x, y and z take their draws
        // in a fixed order. Marks are one more than i / 125 because a second of 0 means no mark:
        // report 0 gets 1, report 125 gets 2, report 126 gets 0.
        Report report{static_cast<std::uint16_t>(count(random)),
                      static_cast<std::uint16_t>(count(random)),
                      static_cast<std::uint16_t>(count(random)),
                      static_cast<std::uint16_t>(i % 125 == 0 ? i / 125 + 1 : 0)};
        // About one report in 997 gets a y far outside 8000 to 8400. A range that missed that
        // single report would then differ plainly, where ordinary counts could hide the miss.
        if (random() % 997 == 0) {
            report.y = static_cast<std::uint16_t>(random() % 2 ? 0 : 16383);  // a spike
        }
        log.Add(report);
    }
    log.End();
    return starts;
}

TEST(ReportLogIndexTest, RangesOfRandomSpansEqualTheReportsOwnAtEveryPlaceAndLength) {
    TempDir dir;
    const auto path = dir / "random.csv";
    WriteRandomLog(path, 40'000, 3);
    const AllLines all = ReadAll(path);
    const IndexedLog log = Indexed(path);
    ASSERT_EQ(log.index.Reports(), all.reports.size());

    // Hands the index the reports it has to look at one by one. It does not clamp, so Range must
    // keep its requests within the file even when the span asked for runs past the end.
    const auto read = [&](std::uint64_t first, std::size_t count, std::vector<Report>& out) {
        out.assign(all.reports.begin() + static_cast<std::ptrdiff_t>(first),
                   all.reports.begin() + static_cast<std::ptrdiff_t>(first + count));
    };
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t first = random() % all.reports.size();
        // Short spans, spans of a few groups and spans of most of the file.
        const std::uint64_t limits[] = {70, 1000, all.reports.size()};
        // Cycles through counts of up to 70, up to 1000 and up to the whole 40,000. As first can
        // be near the end, a span may run past it, and both sides must then stop at the last
        // report.
        const std::uint64_t count = 1 + random() % limits[i % 3];
        ASSERT_EQ(log.index.Range(first, count, read), BruteRange(all.reports, first, count))
            << first << " + " << count;
    }
    EXPECT_EQ(log.index.Range(0, UINT64_MAX, read), BruteRange(all.reports, 0, UINT64_MAX));
    EXPECT_TRUE(log.index.Range(all.reports.size(), 10, read).Empty());
    // Whole groups from the pyramid alone hold at least the reports asked for.
    const ReportRange groups = log.index.GroupRange(3, 17);
    ReportRange merged = groups;
    // Adding a range that already lies inside changes nothing, so equality afterwards shows that
    // groups contains the true range without asking that it be no wider.
    merged.Add(BruteRange(all.reports, 3 * 64, 17 * 64));
    EXPECT_EQ(merged, groups);
}

TEST(ReportLogIndexTest, BlocksSecondMarksAndOffsetsAreTheFilesOwn) {
    TempDir dir;
    const auto path = dir / "blocks.csv";
    WriteRandomLog(path, 10'000, 5);
    const AllLines all = ReadAll(path);
    const IndexedLog log = Indexed(path);
    ASSERT_EQ(log.index.Blocks().size(), all.blockStarts.size());
    for (std::size_t b = 0; b < all.blockStarts.size(); ++b) {
        EXPECT_EQ(log.index.Blocks()[b].first, all.blockStarts[b]);
        EXPECT_TRUE(log.index.StartsBlock(all.blockStarts[b]));
    }
    std::vector<std::uint64_t> marks;
    for (std::size_t i = 0; i < all.reports.size(); ++i) {
        if (all.reports[i].second != 0) {
            marks.push_back(i);
        }
    }
    EXPECT_EQ(
        std::vector<std::uint64_t>(log.index.SecondMarks().begin(), log.index.SecondMarks().end()),
        marks);
    // Rounded up, as the last group may be partly filled: 10,000 reports make 157 groups, the last
    // with 16 reports.
    EXPECT_EQ(log.index.Groups(), (all.reports.size() + 63) / 64);
    EXPECT_EQ(log.indexedBytes, std::filesystem::file_size(path));
}

// What Open gives for a file of just these reports, blocks as in the big log.
ReportLogReading OpenOfJust(const TempDir& dir, const AllLines& all, std::uint64_t first,
                            std::uint64_t count) {
    const auto path = dir / "just.csv";
    {
        // The inner scope destroys the writer before the file is read back.
        GeneratedReportLog just(path);
        for (std::uint64_t i = first; i < first + count; ++i) {
            // The first report opens a block even when the span begins in the middle of one, since
            // lines outside a block are not data. Later blocks open where the big log had them.
            if (i == first ||
                std::binary_search(all.blockStarts.begin(), all.blockStarts.end(), i)) {
                if (i != first) {
                    just.End();
                }
                just.Begin();
            }
            just.Add(all.reports[i]);
        }
        just.End();
    }
    return ReadReportLogFile(path);
}

TEST(ReportLogSpanTest, ASpanFromTheMiddleIsWhatOpenGivesForAFileOfJustThatSpan) {
    TempDir dir;
    const auto path = dir / "long.csv";
    WriteRandomLog(path, 260'000, 7);
    const AllLines all = ReadAll(path);
    const IndexedLog log = Indexed(path);
    const std::uint64_t n = all.reports.size();
    struct Case {
        std::uint64_t first;
        std::uint64_t count;
    };
    // The cases take the head, the middle and the tail, a start on a multiple of 64, seven reports
    // around a block start (three before it, four from it on), and the last report alone. Index 20
    // exists because blocks hold at most 3000 reports, so 260,000 reports need at least 87 of
    // them.
    for (const Case& c :
         {Case{0, 100'000}, Case{123'457, 100'000}, Case{n - 100'000, 100'000},
          Case{64 * 1000, 5'000}, Case{all.blockStarts[20] - 3, 7}, Case{n - 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.count));
        const ReportLogReading span = ReadReportLogSpan(path, log, c.first, c.count);
        const ReportLogReading open = OpenOfJust(dir, all, c.first, c.count);
        ASSERT_FALSE(span.error) << span.error.message();
        EXPECT_EQ(span.dataLines, c.count);
        // Whole stores are compared, so for a short span the neutral reports in front count too.
        EXPECT_EQ(*span.reports, *open.reports);
        EXPECT_EQ(span.blockStarts, open.blockStarts);
    }
}

// Odd files give the index what Open gives: the same data lines, the same blocks.
TEST(ReportLogIndexTest, OddFilesGiveTheReadersDataLinesAndBlocks) {
    const std::string longLine = "5;\t" + std::string(20'000, '7') + ";\t1;\t2;\t0;";
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"a very long line", {"---BEGIN---", longLine, "1;\t1;\t1;\t1;\t0;", "---END---"}},
        {"a block without END", {"---BEGIN---", "1;\t2;\t3;\t4;\t0;", "1;\t2;\t3;\t4;\t0;"}},
        {"BEGIN inside a block", {"---BEGIN---", "1;\t2;\t3;\t0;\t0;", "---BEGIN---", "---END---"}},
        {"END and BEGIN on one line",
         {"---BEGIN---", "1;\t1;\t1;\t0;\t0;", "---END------BEGIN---", "2;\t2;\t2;\t0;\t0;"}},
        {"counters that jump", {"---BEGIN---", "9;\t1;\t1;\t1;\t0;", "2;\t1;\t1;\t1;\t0;"}},
        {"lines outside blocks", {"1;\t1;\t1;\t1;\t0;", "---BEGIN---", "---END---", "x"}},
        {"no data at all", {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir / "odd.csv";
        {
            GeneratedReportLog log(path);
            for (const std::string& line : c.lines) {
                log.Line(line);
            }
        }
        const AllLines all = ReadAll(path);
        const IndexedLog log = Indexed(path);
        EXPECT_EQ(log.index.Reports(), all.reports.size());
        ASSERT_EQ(log.index.Blocks().size(), all.blockStarts.size());
        // Asks for a full store although these files hold a few lines at most, so the read must
        // stop at the end of the file, even when it has no data line at all.
        const ReportLogReading span = ReadReportLogSpan(path, log, 0, kReportStoreSize);
        const ReportLogReading open = ReadReportLogFile(path);
        EXPECT_EQ(*span.reports, *open.reports);
        EXPECT_EQ(span.blockStarts, open.blockStarts);
    }
}

TEST(ReportLogIndexingTest, AGrowingLogIsExtendedByWhatWasAddedAndEqualsAFreshIndex) {
    TempDir dir;
    const auto path = dir / "growing.csv";
    GeneratedReportLog writer(path);
    writer.Begin();
    std::mt19937 random(1);
    const auto addSome = [&](int count) {
        for (int i = 0; i < count; ++i) {
            writer.Add({static_cast<std::uint16_t>(8000 + random() % 400), 8192, 8192, 0});
        }
        // Flushed so that the index, which reads the file by its path, sees the reports while the
        // writer stays open.
        writer.Flush();
    };
    addSome(1000);
    IndexedLog log = Indexed(path);
    ASSERT_EQ(log.index.Reports(), 1000u);
    // An empty line and half a line on disk, as a writer leaves it now and then.
    writer.Line("");
    writer.Part("77;\t1");
    ASSERT_FALSE(IndexReportLog(path, log));
    EXPECT_EQ(log.index.Reports(), 1002u) << "the empty line and the half one are data lines";

    // The writer ends the line and goes on: the file only grew.
    writer.Line(";\t2;\t3;\t0;");
    // Completes the half line, which was already counted as report 1001. The update must read that
    // report again, now with its y and z, and not add a second one for it.
    addSome(500);
    writer.End();
    writer.Begin();
    addSome(321);
    ASSERT_FALSE(IndexReportLog(path, log));
    EXPECT_EQ(log.index, Indexed(path).index);
    EXPECT_EQ(log.index.Blocks().size(), 2u);
}

TEST(ReportLogIndexingTest, AReplacedOrTruncatedLogIsIndexedAgainAndNeverReadAtOldOffsets) {
    TempDir dir;
    const auto path = dir / "log.csv";
    WriteRandomLog(path, 5000, 1);
    IndexedLog log = Indexed(path);
    // The copy stays as it is while log is brought up to date, so it stands for a reader whose
    // index has gone stale.
    IndexedLog kept = log;

    WriteRandomLog(path, 3000, 2);  // replaced by a shorter one
    // Reports 100 to 109 lie within both the 5000 and the 3000 report log, so the error comes from
    // the change and not from the place of the span.
    EXPECT_EQ(ReadReportLogSpan(path, kept, 100, 10).error,
              make_error_code(ReportLogError::ChangedSinceIndexed));
    ASSERT_FALSE(IndexReportLog(path, log));
    EXPECT_EQ(log.index, Indexed(path).index);

    WriteRandomLog(path, 6000, 3);  // replaced by a longer one with other bytes
    kept = log;
    // A longer file could also be one that merely grew, as in the test above, so its length alone
    // does not show that the part already indexed was replaced.
    ASSERT_FALSE(IndexReportLog(path, log));
    EXPECT_EQ(log.index, Indexed(path).index);
    EXPECT_EQ(ReadReportLogSpan(path, kept, 0, 10).error,
              make_error_code(ReportLogError::ChangedSinceIndexed));
}

}  // namespace
}  // namespace tarvik::report_log
