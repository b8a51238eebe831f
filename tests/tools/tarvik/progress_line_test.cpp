/*
 * Checks the progress display of a run: its text, when it is shown at all, how a run's length is
 * computed and how the line rewrites itself. Times are passed in as arguments and the terminal is
 * a string stream, so nothing here waits or needs a real terminal.
 */
#include "tools/tarvik/progress_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace tarvik::cli {
namespace {

using std::chrono::milliseconds;

// Part of a second counts as a whole one: 59,001 ms becomes 60 s and shows as 01:00. Hours appear
// from 3,600 s on and are not split into days, so 90,061 s reads 25:01:01. Without a known end the
// time is left out.
TEST(ProgressLineTest, TextCountsTheLinesAndRoundsTheTimeLeftUp) {
    const struct {
        std::int64_t lines;
        std::optional<milliseconds> left;
        std::string_view text;
    } cases[] = {
        {0, milliseconds(0), "0 lines written, 00:00 left"},
        {1, milliseconds(1), "1 line written, 00:01 left"},
        {2, milliseconds(59'001), "2 lines written, 01:00 left"},
        {125, milliseconds(65'000), "125 lines written, 01:05 left"},
        {7, milliseconds(3'599'000), "7 lines written, 59:59 left"},
        {7, milliseconds(3'600'000), "7 lines written, 1:00:00 left"},
        {7, milliseconds(90'061'000), "7 lines written, 25:01:01 left"},
        {4500, std::nullopt, "4500 lines written"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressText(c.lines, c.left), c.text);
    }
}

TEST(ProgressLineTest, OnlyARunOfSomeSecondsOnATerminalShowsIt) {
    EXPECT_FALSE(ShowsProgress(false, std::nullopt));
    EXPECT_FALSE(ShowsProgress(false, milliseconds(60'000)));
    // The limit itself still counts as long enough; one millisecond less does not.
    EXPECT_FALSE(ShowsProgress(true, kProgressFrom - milliseconds(1)));
    EXPECT_TRUE(ShowsProgress(true, kProgressFrom));
    EXPECT_TRUE(ShowsProgress(true, std::nullopt)) << "until stopped";
}

TEST(ProgressLineTest, ALengthBeyondCountingHasNone) {
    EXPECT_EQ(Duration(3, milliseconds(8)), milliseconds(24));
    EXPECT_EQ(Duration(std::numeric_limits<std::int64_t>::max(), milliseconds(8)), std::nullopt);
    // Half the maximum times three is about one and a half times the maximum, so a small factor
    // can overflow as well.
    EXPECT_EQ(Duration(std::numeric_limits<std::int64_t>::max() / 2, milliseconds(3)),
              std::nullopt);
}

TEST(ProgressLineTest, RewritesItselfAtMostOnceASecondAndEndsWithALineEnd) {
    std::ostringstream terminal;
    ProgressLine line(terminal, true);
    const auto start = std::chrono::steady_clock::time_point{};
    line.Update(1, milliseconds(20'000), start);
    line.Update(2, milliseconds(19'000), start + milliseconds(999));
    line.Update(3, milliseconds(18'000), start + milliseconds(1000));
    // Finish writes without regard to the second. Its text has 15 characters and the one before
    // had 27, so 12 blanks are needed to wipe out the rest.
    line.Finish(4);
    EXPECT_EQ(terminal.str(),
              "\r1 line written, 00:20 left"
              "\r3 lines written, 00:18 left"
              "\r4 lines written            \n")
        << "blanks cover the longer line before";
}

TEST(ProgressLineTest, WritesNothingWhenNotShown) {
    std::ostringstream terminal;
    ProgressLine line(terminal, false);
    line.Update(1, milliseconds(20'000), std::chrono::steady_clock::time_point{});
    // Finish stays silent too, so output sent to a file gets no stray line end.
    line.Finish(1);
    EXPECT_EQ(terminal.str(), "");
}

}  // namespace
}  // namespace tarvik::cli
