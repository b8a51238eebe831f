#include "trace/core/measurement_session.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "report_log/report_log_format.h"
#include "sensor/identifiers.h"
#include "tests/support/faulty_file_ops.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_sensor.h"
#include "tests/support/temp_dir.h"

namespace tarvik::trace {
namespace {

using testing::Bytes;

constexpr std::size_t kStreamReportLength = 7;

Bytes StreamReport(std::uint16_t x, std::uint16_t y, std::uint16_t z) {
    auto low = [](std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
    auto high = [](std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); };
    return {0, low(x), high(x), low(y), high(y), low(z), high(z)};
}

class MeasurementSessionTest : public ::testing::Test {
  protected:
    // A stream interface that hands out `count` reports (i, 8192, 8192 + i), then times out.
    void OpenStream(int count) {
        testing::ScriptedInterface stream = testing::StreamInterface("s", u"S");
        for (int i = 1; i <= count; ++i) {
            stream.answers.push_back(StreamReport(static_cast<std::uint16_t>(i), 8192,
                                                  static_cast<std::uint16_t>(8192 + i)));
        }
        bus_.Add(stream);
        handle_ = bus_.Open("s", platform::OpenMode::ReadWrite).handle;
        session_.SetStream(handle_.get(), kStreamReportLength);
    }

    std::vector<report_log::Report> Newest(std::size_t count) const {
        std::vector<report_log::Report> reports(count);
        store_.CopyRange(report_log::kReportStoreSize - count, reports);
        return reports;
    }

    testing::ScriptedBus bus_;
    std::unique_ptr<platform::HidInterface> handle_;
    ReportStore store_;
    LiveRecordFile liveFile_;
    MeasurementSession session_{&store_, liveFile_};
};

TEST_F(MeasurementSessionTest, EveryTickPushesItsReportAndEveryHundredTwentyFifthMarksASecond) {
    OpenStream(300);
    for (int tick = 1; tick <= 300; ++tick) {
        const MeasurementTick result = session_.Tick();
        ASSERT_FALSE(result.sensorGone);
        EXPECT_EQ(result.counter, tick);
        EXPECT_EQ(result.counts, (StreamSample{static_cast<std::uint16_t>(tick), 8192,
                                               static_cast<std::uint16_t>(8192 + tick)}));
        EXPECT_EQ(result.second, tick % 125 == 0 ? tick / 125 : 0) << tick;
    }
    const std::vector<report_log::Report> reports = Newest(300);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const int tick = static_cast<int>(i) + 1;
        EXPECT_EQ(reports[i].x, tick);
        EXPECT_EQ(reports[i].second, tick % 125 == 0 ? tick / 125 : 0) << tick;
    }
}

TEST_F(MeasurementSessionTest, AFailedReadPushesThePreviousCountsAgain) {
    OpenStream(1);
    session_.Tick();
    const MeasurementTick second = session_.Tick();  // nothing queued: the read times out
    EXPECT_EQ(second.counts, (StreamSample{1, 8192, 8193}));
    EXPECT_EQ(Newest(2)[0], Newest(2)[1]);
}

TEST_F(MeasurementSessionTest, AGoneSensorEndsTheTickWithoutReadingOrCounting) {
    OpenStream(2);
    session_.Tick();
    session_.SetSensorGone(true);
    EXPECT_TRUE(session_.Tick().sensorGone);
    EXPECT_EQ(Newest(1)[0].x, 1) << "nothing pushed";
    session_.SetSensorGone(false);
    EXPECT_EQ(session_.Tick().counter, 2);
}

TEST_F(MeasurementSessionTest, EveryTwentiethTickHandsBackTheMinMaxChangesFromTheModelsZero) {
    using Extremes = std::array<std::optional<std::int32_t>, 3>;
    OpenStream(40);
    session_.SetModel(PRODUCT_ID_TRKPRIM);  // counts from 8192
    const auto examined = [&] {
        for (int tick = 1; tick < MinMaxValues::kExaminedEvery; ++tick) {
            EXPECT_FALSE(session_.Tick().minMax.Any());
        }
        return session_.Tick().minMax;
    };
    MinMaxChanges changes = examined();  // the report (20, 8192, 8212)
    EXPECT_EQ(changes.min, (Extremes{-8172, std::nullopt, std::nullopt}));
    EXPECT_EQ(changes.max, (Extremes{std::nullopt, std::nullopt, 20}));

    session_.ResetMinMax();
    changes = examined();  // (40, 8192, 8232): a higher minimum counts only after the reset
    EXPECT_EQ(changes.min, (Extremes{-8152, std::nullopt, std::nullopt}));
    EXPECT_EQ(changes.max, (Extremes{std::nullopt, std::nullopt, 40}));
}

TEST_F(MeasurementSessionTest, RecordingWritesCountedLinesAndAFailedLineIsToldOnce) {
    testing::TempDir dir;
    testing::FaultyFileOps ops;
    LiveRecordFile file(ops);
    MeasurementSession session(nullptr, file);  // recording needs no store
    testing::ScriptedInterface stream = testing::StreamInterface("s", u"S");
    for (int i = 0; i < 4; ++i) {
        stream.answers.push_back(StreamReport(512, 512, 512));
    }
    bus_.Add(stream);
    handle_ = bus_.Open("s", platform::OpenMode::ReadWrite).handle;
    session.SetStream(handle_.get(), kStreamReportLength);

    const report_log::ReportLogHeader header{0x2, "B1", {}, "2 G", "25 Hz"};
    ASSERT_FALSE(file.Create(dir / "live.csv", header));
    ASSERT_FALSE(file.BeginBlock());
    session.SetRecording(true);
    EXPECT_FALSE(session.Tick().recordFailure);
    const std::string line = "1;\t-7680;\t-7680;\t-7680;\t0;\r\n";
    EXPECT_EQ(testing::ReadUtf16LeAscii(dir / "live.csv"),
              report_log::BuildReportLogHeader(header) + "---BEGIN---\r\n" + line);

    ops.spaceLeft = 4;  // the disk fills up in the middle of the next line
    EXPECT_TRUE(session.Tick().recordFailure);
    EXPECT_FALSE(session.Recording());
    EXPECT_FALSE(session.Tick().recordFailure) << "told once";
    EXPECT_EQ(session.Tick().counter, 4) << "measuring goes on";
}

}  // namespace
}  // namespace tarvik::trace
