#include "recorder/core/recording_session.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/simulated_sensors.h"
#include "tests/support/temp_dir.h"

namespace tarvik::recorder {
namespace {

using testing::ReadBytes;
using testing::ReadUtf16LeAscii;

const std::u16string kSerial = u"TP-0042";
using Values = std::vector<std::string>;
const Values kSensorValues = {"1000", "-2000", "7000", "-15.793°", "7.821°", "-17.715°"};
const Values kNoSampleValues = {"0", "0", "0", "NaN°", "NaN°", "NaN°"};

sim::SimulationScenario OneSensor() {
    sim::SimulationScenario scenario;
    scenario.sensors = {testing::FixedSensor(kSerial, PRODUCT_ID_TRKPRIM, {1000, -2000, 7000})};
    return scenario;
}

// The row's cells after the time: counts and angles.
Values ValuesOf(const RecordingTick& tick) {
    return {tick.cells.begin() + 1, tick.cells.end()};
}

class RecordingSessionTest : public ::testing::Test {
  protected:
    RecordingSessionTest() {
        OpenSensor(bus, connection, kSerial, PRODUCT_ID_TRKPRIM, Placement::ByOutputReportLength);
    }

    std::filesystem::path NewRecordFile() {
        const auto path = dir / "record.csv";
        EXPECT_FALSE(RecordFile::Create(path));
        return path;
    }

    sim::SimulatedBus bus{OneSensor()};
    DeviceConnection connection;
    RecordingSession session{connection};
    testing::TempDir dir;
};

TEST_F(RecordingSessionTest, TheFirstTickReadsTheSensorAndReturnsItsRow) {
    const RecordingTick tick = session.Tick();
    EXPECT_TRUE(std::regex_match(tick.cells[0], std::regex(R"(\d\d:\d\d:\d\d)"))) << tick.cells[0];
    EXPECT_EQ(ValuesOf(tick), kSensorValues);
    EXPECT_EQ(tick.record.sample, (AccelSample{1000, -2000, 7000}));
    EXPECT_FALSE(tick.writeFailure);
}

TEST_F(RecordingSessionTest, AFailedReadRepeatsTheLastGoodSampleAndNoneYetShowsNaN) {
    bus.SetReadsFail(kSerial, true);
    EXPECT_EQ(ValuesOf(session.Tick()), kNoSampleValues);
    bus.SetReadsFail(kSerial, false);
    EXPECT_EQ(ValuesOf(session.Tick()), kSensorValues);
    bus.SetAcceleration(kSerial, {0, 0, 8191});
    bus.Unplug(kSerial);
    EXPECT_EQ(ValuesOf(session.Tick()), kSensorValues);
}

TEST_F(RecordingSessionTest, TheLastSampleCarriesOverFromOneRunToTheNext) {
    const auto path = NewRecordFile();
    ASSERT_FALSE(session.OpenRecordFile(path));
    session.Tick();
    EXPECT_FALSE(session.CloseRecordFile());

    bus.SetReadsFail(kSerial, true);
    ASSERT_FALSE(session.OpenRecordFile(path));
    EXPECT_EQ(ValuesOf(session.Tick()), kSensorValues);
    EXPECT_FALSE(session.CloseRecordFile());

    const std::string fields = ";1000;-2000;7000;-15,793;7,821;-17,715;\r\n";
    const std::string text = ReadUtf16LeAscii(path);
    EXPECT_EQ(text.size(), kRecordHeader.size() + 2 * (8 + fields.size())) << text;
    EXPECT_EQ(text.substr(text.size() - fields.size()), fields);
}

TEST_F(RecordingSessionTest, WithoutAnOpenRecordFileATickOnlyReturnsItsRow) {
    const auto path = NewRecordFile();
    EXPECT_FALSE(session.Tick().writeFailure);
    ASSERT_FALSE(session.OpenRecordFile(path));
    EXPECT_FALSE(session.CloseRecordFile());
    const RecordingTick afterStop = session.Tick();
    EXPECT_EQ(ValuesOf(afterStop), kSensorValues);
    EXPECT_FALSE(afterStop.writeFailure);
    EXPECT_EQ(ReadBytes(path).size(), 60u) << "the header only";
}

TEST_F(RecordingSessionTest, AWriteFailureIsToldOnceAndEndsTheFileWhileTheRowsGoOn) {
    bus.SetAcceleration(kSerial, {0, 0, 8191});  // 76-byte lines
    const auto path = NewRecordFile();
    testing::FileSizeLimit limit(60 + 2 * 76);
    ASSERT_FALSE(session.OpenRecordFile(path));

    int failures = 0;
    for (int tick = 0; tick < 6; ++tick) {
        const RecordingTick shown = session.Tick();
        EXPECT_EQ(shown.cells[3], "8191") << "tick " << tick;
        if (shown.writeFailure) {
            ++failures;
            EXPECT_EQ(shown.writeFailure, std::errc::file_too_large);
            RecordFile next;
            EXPECT_FALSE(next.OpenForAppend(path)) << "the session has let the file go";
        }
    }
    if (session.CloseRecordFile()) {
        ++failures;
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ReadBytes(path).size(), 60u + 2 * 76u) << "the header and the lines that fitted";
}

}  // namespace
}  // namespace tarvik::recorder
