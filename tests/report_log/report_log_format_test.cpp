/*
 * Pins the exact text of a report log: the header lines, the date in them and the data lines.
 * Expected texts are spelled out byte for byte, with line ends and tabs, so a change of layout
 * shows up here at once.
 */
#include "report_log/report_log_format.h"

#include <gtest/gtest.h>

#include <climits>

namespace tarvik::report_log {
namespace {

// Takes the month as 1 to 12 and the full year, and converts them to what std::tm counts: months
// from 0 and years from 1900. Year 999 becomes -901, which the date test relies on.
std::tm LocalTime(int hour, int minute, int second, int day, int month, int year) {
    std::tm time{};
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_mday = day;
    time.tm_mon = month - 1;
    time.tm_year = year - 1900;
    return time;
}

TEST(ReportLogFormatTest, HeaderHasItsSevenLinesInOrder) {
    const ReportLogHeader header{0x1a2b, "SN0042", LocalTime(14, 3, 27, 5, 11, 2010), "2 G",
                                 "150 Hz"};
    EXPECT_EQ(BuildReportLogHeader(header),
              "---INFO---\r\n"
              "---Descriprion of report: Counter;X;Y;Z;Second;---\r\n"
              "Device: 1a2b\r\n"
              "Serial: SN0042\r\n"
              "Date: 14:03:27 05.11.2010\r\n"
              "Range: 2 G\r\n"
              "Bandwidth: 150 Hz\r\n");
}

TEST(ReportLogFormatTest, HeaderBeforeAnySelectionShowsNoSensor) {
    const std::string text = BuildReportLogHeader({});
    // The leading line break ties the match to the start of a line, and the one at the end shows
    // that the empty serial adds nothing after its space.
    EXPECT_NE(text.find("\r\nDevice: 0\r\nSerial: \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nRange: N/A\r\nBandwidth: N/A\r\n"), std::string::npos) << text;
}

TEST(ReportLogFormatTest, TextsFromOutsideCannotStartALineOfTheirOwn) {
    ReportLogHeader header;
    header.serial = "A\r\n---BEGIN---";
    // The carriage return and the line feed each become a space, hence two spaces here. A BEGIN on
    // a line of its own would end the header for whoever reads the log back.
    EXPECT_NE(BuildReportLogHeader(header).find("Serial: A  ---BEGIN---\r\n"), std::string::npos);
}

TEST(ReportLogFormatTest, DateIsTimeThenDayMonthAndFourDigitYear) {
    struct Case {
        std::tm time;
        const char* text;
    };
    // The year is padded to four digits but not cut to them, and second 60, which std::tm allows
    // for a leap second, is written as it stands.
    const Case cases[] = {
        {LocalTime(0, 0, 0, 1, 1, 2000), "00:00:00 01.01.2000"},
        {LocalTime(23, 59, 59, 31, 12, 2010), "23:59:59 31.12.2010"},
        {LocalTime(9, 5, 7, 3, 2, 999), "09:05:07 03.02.0999"},
        {LocalTime(12, 0, 60, 29, 2, 10000), "12:00:60 29.02.10000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatHeaderDate(c.time), c.text);
    }
}

TEST(ReportLogFormatTest, DataLineHoldsCountsLessTheNeutralCountWhateverTheModel) {
    struct Case {
        std::int32_t counter;
        StreamSample counts;
        std::int32_t second;
        const char* line;
    };
    // The count taken off is 8192 even for a sensor whose zero is 512, which is then written as
    // 512 - 8192 = -7680. Counter and second go through unchanged, also below zero and above
    // 65535.
    const Case cases[] = {
        {0, {8192, 8192, 8192}, 0, "0;\t0;\t0;\t0;\t0;\r\n"},
        {1, {512, 512, 512}, 0, "1;\t-7680;\t-7680;\t-7680;\t0;\r\n"},
        {99999, {0, 65535, 8193}, 65535, "99999;\t-8192;\t57343;\t1;\t65535;\r\n"},
        {INT_MIN, {1, 2, 3}, 70000, "-2147483648;\t-8191;\t-8190;\t-8189;\t70000;\r\n"},
    };
    for (const Case& c : cases) {
        std::string text = "before\r\n";
        AppendReportLine(text, c.counter, c.counts, c.second);
        EXPECT_EQ(text, std::string("before\r\n") + c.line);
    }
}

}  // namespace
}  // namespace tarvik::report_log
