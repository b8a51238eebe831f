/*
 * Runs a measurement session against a scripted bus and checks three outlets: the tick's return
 * value, the report store and the live record file. Queue places reports in the scripted
 * interface, Tick takes them out, and Newest or Written reads back what arrived. OpenStream has to
 * come before Queue, since its BeginRun discards what is already queued. The recording fixture
 * builds on the plain one by opening a file and a block in it before recording is switched on.
 */
#include "trace/core/measurement_session.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <thread>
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

// One leading byte and three 16-bit values: 1 + 3 * 2 = 7.
constexpr std::size_t kStreamReportLength = 7;

// Each value goes low byte first, so 8192 (0x2000) becomes 0x00, 0x20.
Bytes StreamReport(std::uint16_t x, std::uint16_t y, std::uint16_t z) {
    auto low = [](std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
    auto high = [](std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); };
    return {0, low(x), high(x), low(y), high(y), low(z), high(z)};
}

class MeasurementSessionTest : public ::testing::Test {
  protected:
    // A stream interface without reports yet; Queue adds them.
    void OpenStream() {
        // The interface must be on the bus before it can be opened by its name, and the session
        // needs the stream before the run begins.
        bus_.Add(testing::StreamInterface("s", u"S"));
        handle_ = bus_.Open("s", platform::OpenMode::ReadWrite).handle;
        session_.SetStream(handle_.get(), kStreamReportLength);
        session_.BeginRun();
    }
    // Queues the reports (i, 8192, 8192 + i) for i from `first` to `last`, as a sensor sends them.
    void Queue(int first, int last) {
        for (int i = first; i <= last; ++i) {
            bus_.Interface("s").answers.push_back(StreamReport(
                static_cast<std::uint16_t>(i), 8192, static_cast<std::uint16_t>(8192 + i)));
        }
    }

    // The newest report sits at the store's last index, so Newest(2) starts at kReportStoreSize -
    // 2. The result is ordered oldest first.
    std::vector<report_log::Report> Newest(std::size_t count) const {
        std::vector<report_log::Report> reports(count);
        store_.CopyRange(report_log::kReportStoreSize - count, reports);
        return reports;
    }

    testing::ScriptedBus bus_;
    std::unique_ptr<platform::HidInterface> handle_;
    ReportStore store_;
    testing::FaultyFileOps ops_;
    LiveRecordFile liveFile_{ops_};
    // Declared last because it refers to the store and the file and uses the raw pointer from
    // handle_. Members are destroyed in reverse order, so the session goes before everything it
    // points to.
    MeasurementSession session_{&store_, liveFile_};
};

TEST_F(MeasurementSessionTest, ATickTakesEveryQueuedReportAndEveryHundredTwentyFifthMarksASecond) {
    OpenStream();
    // Ticks that find 1, 3, 200 and 96 reports queued: a late tick catches up at once.
    int handled = 0;
    // Together 300 reports. The third tick takes numbers 5 to 204 and so holds the mark at 125;
    // the fourth takes 205 to 300 and holds the one at 250.
    for (const int queued : {1, 3, 200, 96}) {
        Queue(handled + 1, handled + queued);
        const MeasurementTick tick = session_.Tick();
        ASSERT_FALSE(tick.sensorGone);
        ASSERT_EQ(tick.reports.size(), static_cast<std::size_t>(queued));
        for (const MeasuredReport& report : tick.reports) {
            const int n = ++handled;
            EXPECT_EQ(report.counter, n);
            EXPECT_EQ(report.counts, (StreamSample{static_cast<std::uint16_t>(n), 8192,
                                                   static_cast<std::uint16_t>(8192 + n)}));
            EXPECT_EQ(report.second, n % 125 == 0 ? n / 125 : 0) << n;
        }
    }
    // All 300 reports must be in the store in order, with the same second marks the ticks handed
    // back.
    const std::vector<report_log::Report> reports = Newest(300);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        EXPECT_EQ(reports[i].x, n);
        EXPECT_EQ(reports[i].second, n % 125 == 0 ? n / 125 : 0) << n;
    }
    EXPECT_EQ(session_.Tick(2).reports.size(), 1u) << "nothing queued: the previous report";
}

TEST_F(MeasurementSessionTest, ATickTakesNoMoreThanItMayAndLeavesTheRestForTheNext) {
    OpenStream();
    Queue(1, kMostReportsPerTake + 10);
    EXPECT_EQ(session_.Tick(3).reports.size(), 3u);
    EXPECT_EQ(session_.Tick().reports.size(), kMostReportsPerTake);
    const MeasurementTick rest = session_.Tick();
    // Of the 10 reports above the limit, the first tick already took 3, which leaves 7.
    ASSERT_EQ(rest.reports.size(), 7u);
    EXPECT_EQ(rest.reports.back().counts.x, kMostReportsPerTake + 10);
}

TEST_F(MeasurementSessionTest, BeginRunThrowsAwayTheReportsQueuedBeforeIt) {
    OpenStream();
    Queue(1, 64);
    session_.BeginRun();
    // Only this report may show up. If the 64 older ones survived, the tick would return 65
    // reports beginning with x = 1.
    Queue(65, 65);
    const MeasurementTick tick = session_.Tick();
    ASSERT_EQ(tick.reports.size(), 1u);
    EXPECT_EQ(tick.reports[0].counts.x, 65);
}

TEST_F(MeasurementSessionTest, AFailedReadPushesThePreviousCountsAgain) {
    OpenStream();
    Queue(1, 1);
    session_.Tick();
    const MeasurementTick second = session_.Tick();  // nothing queued: the read times out
    ASSERT_EQ(second.reports.size(), 1u);
    EXPECT_EQ(second.reports[0].counts, (StreamSample{1, 8192, 8193}));
    EXPECT_EQ(second.lostReports, 0u);
    // The whole reports compare equal, second included, because neither the first nor the second
    // report is a 125th.
    EXPECT_EQ(Newest(2)[0], Newest(2)[1]);
}

TEST_F(MeasurementSessionTest, AGoneSensorEndsTheTickWithoutReadingOrCounting) {
    OpenStream();
    Queue(1, 2);
    // Takes one of two, so a report is still waiting while the sensor is gone and a tick that read
    // anyway would be noticed.
    session_.Tick(1);
    session_.SetSensorGone(true);
    EXPECT_TRUE(session_.Tick().sensorGone);
    EXPECT_EQ(Newest(1)[0].x, 1) << "nothing pushed";
    session_.SetSensorGone(false);
    // Counter 2 directly after counter 1 shows that the tick without a sensor did not advance the
    // count.
    EXPECT_EQ(session_.Tick().reports[0].counter, 2);
}

TEST_F(MeasurementSessionTest, EveryTwentiethReportHandsBackTheMinMaxChangesFromTheModelsZero) {
    using Extremes = std::array<std::optional<std::int32_t>, 3>;
    OpenStream();
    session_.SetModel(PRODUCT_ID_TRKPRIM);  // counts from 8192
    // One report short of a full stride, so nothing is examined yet.
    Queue(1, MinMaxValues::kExaminedEvery - 1);
    EXPECT_FALSE(session_.Tick().minMax.Any());
    Queue(MinMaxValues::kExaminedEvery, MinMaxValues::kExaminedEvery + 5);
    MinMaxChanges changes = session_.Tick().minMax;  // the report (20, 8192, 8212) among them
    // Report 20 lies at 20 - 8192 = -8172 on X, 0 on Y and 8212 - 8192 = 20 on Z. An axis that did
    // not move stays empty.
    EXPECT_EQ(changes.min, (Extremes{-8172, std::nullopt, std::nullopt}));
    EXPECT_EQ(changes.max, (Extremes{std::nullopt, std::nullopt, 20}));

    // Reports 21 to 25 had already begun the next stride. The reset drops them too, otherwise
    // report 40 would be examined instead of 45.
    session_.ResetMinMax();
    Queue(26, 65);  // the 20th and 40th after the reset: (45, ...) then (65, ...)
    changes = session_.Tick().minMax;
    // One tick examines two reports here and merges them: X gives -8147 and -8127, Z gives 45 and
    // 65.
    EXPECT_EQ(changes.min, (Extremes{-8147, std::nullopt, std::nullopt})) << "the lowest of both";
    EXPECT_EQ(changes.max, (Extremes{std::nullopt, std::nullopt, 65})) << "the highest of both";
}

class RecordingSessionTest : public MeasurementSessionTest {
  protected:
    void SetUp() override {
        OpenStream();
        // Both file calls return something that tests false on success. The block has to be open
        // before recording is switched on.
        ASSERT_FALSE(liveFile_.Create(dir_ / "live.csv", header_));
        ASSERT_FALSE(liveFile_.BeginBlock());
        session_.SetRecording(true);
        // Losses count from the start of the run, not from a slow creation of the file.
        session_.BeginRun();
    }
    std::string Written() const { return testing::ReadUtf16LeAscii(dir_ / "live.csv"); }
    // The expected line for a report made by Queue. The fourth column is x because z is 8192 + x
    // there, so z less 8192 is x again. Line(1, 1) gives 1, -8191, 0, 1, 0.
    static std::string Line(int counter, int x) {
        return std::to_string(counter) + ";\t" + std::to_string(x - 8192) + ";\t0;\t" +
               std::to_string(x) + ";\t0;\r\n";
    }

    testing::TempDir dir_;
    const report_log::ReportLogHeader header_{0x2, "B1", {}, "2 G", "25 Hz"};
};

TEST_F(RecordingSessionTest, RecordingWritesALinePerReportAndAFailedLineIsToldOnce) {
    Queue(1, 2);
    EXPECT_FALSE(session_.Tick().recordFailure);
    // No end mark is expected, because the block is still open.
    EXPECT_EQ(Written(), report_log::BuildReportLogHeader(header_) + "---BEGIN---\r\n" +
                             Line(1, 1) + Line(2, 2));

    ops_.spaceLeft = 4;  // the disk fills up in the middle of the next line
    Queue(3, 4);
    // Both queued reports fall into this tick, yet there is one failure flag for the tick, and
    // recording switches itself off.
    EXPECT_TRUE(session_.Tick().recordFailure);
    EXPECT_FALSE(session_.Recording());
    Queue(5, 5);
    EXPECT_FALSE(session_.Tick().recordFailure) << "told once";
    Queue(6, 6);
    // Reports 3 to 5 were counted although they never got a complete line.
    EXPECT_EQ(session_.Tick().reports[0].counter, 6) << "measuring goes on";
}

TEST_F(RecordingSessionTest, ReportsLostWhileTheTickWasHeldUpEndTheBlockAndBeginAnother) {
    Queue(1, 1);
    session_.Tick();
    // Held up for 0.6 s, about 75 reports, of which the queue kept 10.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Queue(2, 11);
    const MeasurementTick late = session_.Tick();
    EXPECT_EQ(late.reports.size(), 10u);
    // About 75 reports were due and 10 arrived, so roughly 65 are missing. The lower bound leaves
    // room for timing.
    EXPECT_GE(late.lostReports, 50u);
    EXPECT_LE(late.lostReports, 65u);
    Queue(200, 200);
    EXPECT_EQ(session_.Tick().lostReports, 0u) << "told once";
    std::string lines;
    for (int i = 1; i <= 11; ++i) {
        lines += Line(i, i);
    }
    // The late reports still belong to the old block, so the break comes after them. Counter 12
    // follows 11: lost reports are not counted, though x jumps to 200.
    EXPECT_EQ(Written(), report_log::BuildReportLogHeader(header_) + "---BEGIN---\r\n" + lines +
                             "---END---\r\n---BEGIN---\r\n" + Line(12, 200));

    // The store knows the gap as well: 12 real reports, a block beginning after the eleventh.
    std::vector<report_log::Report> newest(20);
    CopiedBlocks blocks;
    store_.CopyBlocks(report_log::kReportStoreSize - 20, newest, blocks);
    // With 12 real reports among the 20 copied, the first is at 20 - 12 = 8. The twelfth, which
    // opens the second block, is at 19.
    EXPECT_EQ(blocks.firstReal, 8u);
    EXPECT_EQ(blocks.blockStarts, (std::vector<std::size_t>{8, 19}));
}

}  // namespace
}  // namespace tarvik::trace
