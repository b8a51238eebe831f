/*
 * Feeds small hand-written logs to the report log reader and checks which lines become reports,
 * with what counts, and where they land in the fixed-size store. LogOf puts a header before the
 * given lines and turns the text into UTF-16LE bytes, which ReadReportLogBytes parses without a
 * file; Line and ReportOf build a data line and the report it must give from the same number.
 * Results are mostly compared at the newest end of the store, because short logs leave neutral
 * reports in front. The last test goes through real paths to cover files that cannot be read.
 */
#include "report_log/report_log_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_log/report_log_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_bytes.h"
#include "trace/core/live_record_file.h"

namespace tarvik::report_log {
namespace {

using testing::TempDir;
using testing::Utf16LeBytes;

constexpr const char* kHeader =
    "---INFO---\r\n---Descriprion of report: Counter;X;Y;Z;Second;---\r\nDevice: 0\r\n"
    "Serial: \r\nDate: 14:03:27 05.11.2010\r\nRange: N/A\r\nBandwidth: N/A\r\n";

// A report log of these lines, each but the last with CR LF, as UTF-16LE bytes.
std::string LogOf(const std::vector<std::string>& lines) {
    std::string text = kHeader;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    // Drops the last CR LF. The list of lines must not be empty, or the header would lose its own
    // line end.
    text.resize(text.size() - 2);
    return Utf16LeBytes(text);
}

// A data line of a report whose axes read `value` less the neutral count.
std::string Line(int value) {
    // The counter is a fixed 7, as the reader ignores it. Line(3) must read as 8195 on the three
    // axes and 3 as the second, because the neutral count is added to the axes alone.
    return "7;\t" + std::to_string(value) + ";\t" + std::to_string(value) + ";\t" +
           std::to_string(value) + ";\t" + std::to_string(value) + ";";
}

Report ReportOf(int value) {
    const auto count = static_cast<std::uint16_t>(kNeutralCount + value);
    return {count, count, count, static_cast<std::uint16_t>(value)};
}

// The newest `count` reports, oldest first.
std::vector<Report> Newest(const ReportArray& reports, std::size_t count) {
    return {reports.end() - static_cast<std::ptrdiff_t>(count), reports.end()};
}

// A log of `lines` and which reports it gives.
struct BlockCase {
    const char* what;
    std::vector<std::string> lines;
    // The expected end of the store. A neutral report in first place checks that no further line
    // was taken as data before the others.
    std::vector<Report> newest;
    std::size_t dataLines;
};

void ExpectEach(const std::vector<BlockCase>& cases) {
    for (const BlockCase& c : cases) {
        const ReportLogReading reading = ReadReportLogBytes(LogOf(c.lines));
        // A failed ASSERT leaves this helper alone: the cases after it are skipped, while the
        // calling test goes on.
        ASSERT_FALSE(reading.error) << c.what;
        EXPECT_EQ(Newest(*reading.reports, c.newest.size()), c.newest) << c.what;
        EXPECT_EQ(reading.dataLines, c.dataLines) << c.what;
    }
}

TEST(ReportLogReaderTest, TenDataLinesAreTheNewestReportsAfterNeutralOnes) {
    const std::vector<std::string> lines = {"---BEGIN---", Line(1), Line(2),  Line(3),
                                            Line(4),       Line(5), Line(6),  Line(7),
                                            Line(8),       Line(9), Line(10), "---END---"};
    const ReportLogReading reading = ReadReportLogBytes(LogOf(lines));
    ASSERT_FALSE(reading.error);
    EXPECT_EQ(reading.dataLines, 10u);
    for (std::size_t i = 0; i < kReportStoreSize; ++i) {
        const Report expected = i < kReportStoreSize - 10
                                    ? Report{}
                                    : ReportOf(static_cast<int>(i - (kReportStoreSize - 11)));
        ASSERT_EQ((*reading.reports)[i], expected) << "index " << i;
    }
}

TEST(ReportLogReaderTest, BlocksAndMarkersDecideWhichLinesAreData) {
    // Line(99) stands where no block is open, so it must not appear in any result. A line counts
    // as a marker only when nothing but white space surrounds the marker text: "---BEGIN--- x"
    // opens nothing, and "---END---x" inside a block is a data line without fields, hence neutral.
    const std::vector<BlockCase> cases = {
        {"several blocks in file order",
         {"---BEGIN---", Line(1), "---END---", Line(99), "---BEGIN---", Line(2), Line(3),
          "---END---"},
         {ReportOf(1), ReportOf(2), ReportOf(3)},
         3},
        {"a BEGIN inside a block is a neutral data line",
         {"---BEGIN---", Line(1), "---BEGIN---", Line(2), "---END---"},
         {ReportOf(1), Report{}, ReportOf(2)},
         3},
        {"the joined END and BEGIN of earlier versions",
         {"---BEGIN---", Line(1), "---END------BEGIN---", Line(2), "---END------BEGIN---",
          "---END---"},
         {Report{}, ReportOf(1), ReportOf(2)},
         2},
        {"markers trimmed of white space",
         {" \t---BEGIN---\v ", Line(4), "\f---END---  ", Line(99)},
         {Report{}, ReportOf(4)},
         1},
        {"a block open at the end of the file", {"---BEGIN---", Line(5)}, {ReportOf(5)}, 1},
        {"no BEGIN", {Line(1), "---END---", Line(2)}, {Report{}}, 0},
        {"markers with more on their line",
         {"---BEGIN--- x", Line(1), "---BEGIN---", "---END---x", "---END---"},
         {Report{}, Report{}},
         1},
    };
    ExpectEach(cases);
}

TEST(ReportLogReaderTest, FieldsAreReadAsTheCLibraryReadsIntegersKeptToSixteenBits) {
    struct Case {
        const char* line;
        Report report;
    };
    // Values are clamped to a 32-bit int, the neutral 8192 is added to the axes, and the low
    // sixteen bits are kept. So 70000 gives 78192 - 65536 = 12656, -8193 gives 65535, and
    // 99999999999 becomes 2147483647 and then 8191. Text that does not start with a number reads
    // as 0, while 5abc reads as 5.
    const Case cases[] = {
        {"no separator at all", {8192, 8192, 8192, 0}},
        {"7;\t5", {8197, 8192, 8192, 0}},
        {"7;\t5;\t-6", {8197, 8186, 8192, 0}},
        {"7;\t5;\t-6;\t7", {8197, 8186, 8199, 0}},
        {"7;\t5;\t-6;\t7;\t8", {8197, 8186, 8199, 8}},
        {"counter ignored;\t1;\t2;\t3;\t4;\t5;\t6;", {8193, 8194, 8195, 4}},
        {"0;+12;  \t-13;\v\f+0;\t 9;", {8204, 8179, 8192, 9}},
        {"0;- 5;+-5;5abc;x5;", {8192, 8192, 8197, 0}},
        {"0;;\t;\t;\t;", {8192, 8192, 8192, 0}},
        {"0;70000;-8193;-8192;65536;", {12656, 65535, 0, 0}},
        {"0;99999999999;-99999999999;2147483647;-1;", {8191, 8192, 8191, 65535}},
        {"0;-7680;8191;0000000000000000000000000000000000012;65535;", {512, 16383, 8204, 65535}},
    };
    for (const Case& c : cases) {
        const ReportLogReading reading =
            ReadReportLogBytes(LogOf({"---BEGIN---", c.line, "---END---"}));
        // The count is checked first because back() holds a neutral report also when no line was
        // taken as data, which would let the neutral cases pass for the wrong reason.
        ASSERT_EQ(reading.dataLines, 1u) << c.line;
        EXPECT_EQ(reading.reports->back(), c.report) << c.line;
    }
}

TEST(ReportLogReaderTest, ALineOfAnyLengthGivesWhatTheWholeLineGives) {
    // Padding of 5000 characters puts markers and fields far from the start of their line. A
    // reader that handled a long line in pieces must not take a later piece for a line of its own,
    // nor find an END marker at the tail of a data line.
    const std::string spaces(5000, ' ');
    const std::string digits(5000, '0');
    const std::vector<BlockCase> cases = {
        {"an END behind much white space ends the block",
         {"---BEGIN---", Line(1), spaces + "---END---", Line(2)},
         {Report{}, ReportOf(1)},
         1},
        {"a BEGIN with much white space behind it opens one",
         {"---BEGIN---" + spaces, Line(3), "---END---"},
         {Report{}, ReportOf(3)},
         1},
        {"a field that starts far into the line",
         {"---BEGIN---", "0;" + spaces + "5;\t6;\t" + digits + "7;\t8;", "---END---"},
         {Report{8197, 8198, 8199, 8}},
         1},
        {"a long line is one data line, not two",
         {"---BEGIN---", digits + digits + ";\t1;\t2;\t3;\t4;" + spaces + "---END---", "---END---"},
         {Report{}, Report{8193, 8194, 8195, 4}},
         1},
    };
    ExpectEach(cases);
}

std::string ManyLines(std::size_t count) {
    std::string text = std::string(kHeader) + "---BEGIN---\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        // X repeats after 30,000 lines, so its count stays at or below 38,191 and does not wrap.
        // The second is the line's own index and does wrap above 65,535.
        text += "0;\t" + std::to_string(i % 30000) + ";\t1;\t2;\t" + std::to_string(i) + ";\r\n";
    }
    return Utf16LeBytes(text + "---END---");
}

TEST(ReportLogReaderTest, OnlyTheFirstHundredThousandLinesAreReadAndMoreAreTold) {
    struct Case {
        std::size_t lines;
        bool tooMany;
    };
    for (const Case c : {Case{kReportStoreSize, false}, Case{kReportStoreSize + 1, true}}) {
        const ReportLogReading reading = ReadReportLogBytes(ManyLines(c.lines));
        ASSERT_FALSE(reading.error);
        // The line that no longer fits is counted as well: 100,001 lines give 100,001 here, though
        // the store holds 100,000.
        EXPECT_EQ(reading.dataLines, c.lines);
        EXPECT_EQ(reading.TooManyLines(), c.tooMany);
        const ReportArray& reports = *reading.reports;
        // The earliest lines are the ones kept. Had the extra line pushed out the oldest, the
        // front would have an X of 8193.
        EXPECT_EQ(reports.front(), (Report{8192, 8193, 8194, 0})) << c.lines;
        EXPECT_EQ(reports[kReportStoreSize - 1],
                  (Report{static_cast<std::uint16_t>(8192 + 99999 % 30000), 8193, 8194,
                          static_cast<std::uint16_t>(99999)}))
            << c.lines;
    }
}

TEST(ReportLogReaderTest, BytesThatAreNotUtf16GiveNoReports) {
    const std::string utf8 =
        std::string(kHeader) + "---BEGIN---\r\n0;\t1;\t2;\t3;\t4;\r\n---END---";
    // The added byte makes the length odd in one of the two texts, so input that does not divide
    // into two-byte units is covered too.
    for (const std::string& bytes : {utf8, utf8 + "x", std::string()}) {
        const ReportLogReading reading = ReadReportLogBytes(bytes);
        EXPECT_TRUE(reading.NoReports());
        EXPECT_EQ(*reading.reports, ReportArray{});
    }
    EXPECT_EQ(NoReportsFoundMessage("/data/run.csv"), "No reports found in /data/run.csv.");
}

TEST(ReportLogReaderTest, AFileThatCannotBeReadGivesItsReasonAndNoReports) {
    TempDir dir;
    // Keeps its file open until the test ends. Being declared after dir, it is destroyed before
    // it.
    trace::LiveRecordFile held;
    ASSERT_FALSE(held.Create(dir / "held.csv", {}));
    struct Case {
        std::filesystem::path path;
        // A condition, not a code, so that the comparison holds for the differing system codes of
        // each platform.
        std::error_condition error;
    };
    const Case cases[] = {
        {dir / "missing.csv", std::errc::no_such_file_or_directory},
        {dir.Path(), make_error_code(ReportLogError::NotARegularFile).default_error_condition()},
        {dir / "held.csv", std::errc::operation_would_block},
    };
    for (const Case& c : cases) {
        const ReportLogReading reading = ReadReportLogFile(c.path);
        EXPECT_TRUE(reading.error == c.error) << c.path << ": " << reading.error.message();
        EXPECT_EQ(reading.reports, nullptr);
        // A failed read is not reported as a log without data, so callers can tell the two apart.
        // As the store is null here, error has to be checked before reports is used.
        EXPECT_FALSE(reading.NoReports());
    }
}

}  // namespace
}  // namespace tarvik::report_log
