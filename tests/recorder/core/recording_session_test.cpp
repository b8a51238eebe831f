/*
 * Runs a recording session tick by tick against the simulated sensor, with no timer, and checks
 * the returned row and the record file. A tick reads the sensor, builds the row and, when a file
 * is open, appends the matching line. A failed read yields no sample and no line, and the tick
 * flags where a silence begins.
 */
#include "recorder/core/recording_session.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "tests/recorder/core/recording_session_fixture.h"

namespace tarvik::recorder {
namespace {

using testing::ReadBytes;
using testing::ReadUtf16LeAscii;

TEST_F(RecordingSessionTest, TheFirstTickReadsTheSensorAndReturnsItsRow) {
    const RecordingTick tick = session.Tick();
    EXPECT_TRUE(std::regex_match(tick.cells[0], std::regex(R"(\d\d:\d\d:\d\d)"))) << tick.cells[0];
    EXPECT_EQ(ValuesOf(tick), kSensorValues);
    EXPECT_EQ(tick.record.sample, (AccelSample{1000, -2000, 7000}));
    EXPECT_FALSE(tick.writeFailure);
}

TEST_F(RecordingSessionTest, AFailedReadMakesUpNothingAndTheFirstOfASilenceIsTold) {
    const auto path = NewRecordFile();
    ASSERT_FALSE(session.OpenRecordFile(path));
    bus.SetReadsFail(kSerial, true);
    const RecordingTick first = session.Tick();
    EXPECT_FALSE(first.sampled);
    EXPECT_TRUE(first.silenceBegan);
    const RecordingTick second = session.Tick();
    EXPECT_FALSE(second.sampled);
    EXPECT_FALSE(second.silenceBegan) << "told once";

    bus.SetReadsFail(kSerial, false);
    // A successful read ends the silence, so the next failure counts as a new one.
    const RecordingTick answered = session.Tick();
    EXPECT_TRUE(answered.sampled);
    EXPECT_EQ(ValuesOf(answered), kSensorValues);
    bus.Unplug(kSerial);
    const RecordingTick gone = session.Tick();
    EXPECT_FALSE(gone.sampled);
    EXPECT_TRUE(gone.silenceBegan) << "a new silence";
    EXPECT_FALSE(session.CloseRecordFile());

    const std::string fields = ";1000;-2000;7000;-15,793;7,821;-17,715;\r\n";
    const std::string text = ReadUtf16LeAscii(path);
    // Of the four ticks one was answered, so the file holds the header, 8 characters of time and
    // one set of fields.
    EXPECT_EQ(text.size(), kRecordHeader.size() + 8 + fields.size()) << "one line: " << text;
    EXPECT_EQ(text.substr(text.size() - fields.size()), fields);
}

TEST_F(RecordingSessionTest, WithoutAnOpenRecordFileATickOnlyReturnsItsRow) {
    const auto path = NewRecordFile();
    EXPECT_FALSE(session.Tick().writeFailure);
    ASSERT_FALSE(session.OpenRecordFile(path));
    EXPECT_FALSE(session.CloseRecordFile());
    // The session goes on sampling after the file is closed, and nothing more reaches the file.
    const RecordingTick afterStop = session.Tick();
    EXPECT_EQ(ValuesOf(afterStop), kSensorValues);
    EXPECT_FALSE(afterStop.writeFailure);
    EXPECT_EQ(ReadBytes(path).size(), 60u) << "the header only";
}

}  // namespace
}  // namespace tarvik::recorder
