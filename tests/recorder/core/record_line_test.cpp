/*
 * Checks how an acceleration sample and a clock time become text: cells for the list, a line for
 * the record file and a line for the console. MakeSampleRecord joins time and sample into a record
 * that both builders format. The outputs therefore differ in decimal sign, degree sign and line
 * end, not in the numbers.
 */
#include "recorder/core/record_line.h"

#include <gtest/gtest.h>

#include "tests/support/utc_time_zone.h"

namespace tarvik::recorder {
namespace {

constexpr ClockTime kNoon{12, 0, 0};

// Each sample's list cells 1-6 and its file fields after the time: the same numbers, with a
// full stop and degree sign in the list and a decimal comma in the file.
TEST(RecordLineTest, ListCellsAndFileFieldsOfTheWorkedSamples) {
    struct Case {
        AccelSample sample;
        std::array<const char*, 6> cells;
        const char* fields;
    };
    // The expected angles fit roll = atan(y / sqrt(x² + z²)), pitch = atan(x / sqrt(y² + z²)) and
    // angle = -acos(z / length). For 1000, -2000, 7000 the roll is atan(-2000 / 7071.07) =
    // -15.793. The zero sample has no direction, so its angles are NaN.
    const Case cases[] = {
        {{0, 0, 8191},
         {"0", "0", "8191", "0.000°", "0.000°", "0.000°"},
         "0;0;8191;0,000;0,000;0,000;"},
        {{1000, -2000, 7000},
         {"1000", "-2000", "7000", "-15.793°", "7.821°", "-17.715°"},
         "1000;-2000;7000;-15,793;7,821;-17,715;"},
        {{4096, 0, 0},
         {"4096", "0", "0", "0.000°", "90.000°", "-90.000°"},
         "4096;0;0;0,000;90,000;-90,000;"},
        {{0, 0, -8191},
         {"0", "0", "-8191", "0.000°", "0.000°", "-180.000°"},
         "0;0;-8191;0,000;0,000;-180,000;"},
        {{100, 100, 0},
         {"100", "100", "0", "45.000°", "45.000°", "-90.000°"},
         "100;100;0;45,000;45,000;-90,000;"},
        {{0, 0, 0}, {"0", "0", "0", "NaN°", "NaN°", "NaN°"}, "0;0;0;NaN;NaN;NaN;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sample.x << "," << c.sample.y << "," << c.sample.z);
        const SampleRecord record = MakeSampleRecord(kNoon, c.sample);
        const ListCells cells = BuildListCells(record);
        EXPECT_EQ(cells[0], "12:00:00");
        // Cell 0 holds the time, so the value cells start one further on.
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(cells[i + 1], c.cells[i]) << "column " << i + 1;
        }
        EXPECT_EQ(BuildRecordLine(record), std::string("12:00:00;") + c.fields + "\r\n");
    }
}

TEST(RecordLineTest, AWholeLineIsThirtyEightCharacters) {
    const std::string line = BuildRecordLine(MakeSampleRecord(kNoon, {0, 0, 8191}));
    EXPECT_EQ(line, "12:00:00;0;0;8191;0,000;0,000;0,000;\r\n");
    // 9 for the time, 27 for the six fields, 2 for the line end.
    EXPECT_EQ(line.size(), 38u);
}

TEST(RecordLineTest, TheConsoleLineKeepsTheDecimalFullStopAndEndsInALineFeed) {
    const SampleRecord record = MakeSampleRecord(kNoon, {1000, -2000, 7000});
    EXPECT_EQ(BuildRecordLine(record, RecordLineStyle::Console),
              "12:00:00;1000;-2000;7000;-15.793;7.821;-17.715;\n");
    EXPECT_EQ(BuildRecordLine(MakeSampleRecord(kNoon, {0, 0, 0}), RecordLineStyle::Console),
              "12:00:00;0;0;0;NaN;NaN;NaN;\n");
}

TEST(RecordLineTest, TimeHasTwoDigitsAndMinusOneForWhatCouldNotBeConverted) {
    EXPECT_EQ(FormatClockTime({0, 0, 0}), "00:00:00");
    EXPECT_EQ(FormatClockTime({23, 59, 59}), "23:59:59");
    EXPECT_EQ(FormatClockTime({}), "-1:-1:-1");
}

TEST(RecordLineTest, LocalTimeHoldsNoDateAndWrapsAtMidnight) {
    // Fixes the zone, as the expected times would otherwise shift with the machine's own.
    testing::UseUtcAsLocalTime();
    EXPECT_EQ(FormatClockTime(LocalClockTime(86399)), "23:59:59");
    EXPECT_EQ(FormatClockTime(LocalClockTime(86400)), "00:00:00");
    // 3723 seconds are 1 h, 2 min and 3 s; the 365 whole days drop out.
    EXPECT_EQ(FormatClockTime(LocalClockTime(86400 * 365 + 3723)), "01:02:03");
}

}  // namespace
}  // namespace tarvik::recorder
