/*
 * Drives SimulatedBus through the same interface and protocol functions that serve real sensors:
 * list the paths, open a handle, then exchange reports. Scenarios come from inline JSON, and each
 * sensor appears as a stream interface, which sends samples at a period, and a command interface,
 * which answers register reads and writes. Handles share the state of their sensor, so a range
 * written on the command handle changes what the stream sends, and unplugging ends both. Some
 * tests depend on real time and use loose bounds for a busy machine.
 */
#include "sim/simulated_bus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "sensor/discovery.h"
#include "sensor/identifiers.h"
#include "sensor/protocol.h"
#include "tests/support/notification_pending.h"

namespace tarvik::sim {

using platform::HidInterface;
using platform::kReadTimeout;
using platform::OpenMode;
using tarvik::testing::NotificationPending;
namespace {

using namespace std::chrono_literals;

// A parse error is recorded with EXPECT because gtest's ASSERT macros cannot be used in a function
// that returns a value. The empty scenario lets the test go on to report its own failures.
SimulationScenario Scenario(std::string_view json) {
    std::string error;
    auto scenario = ParseSimulationScenario(json, "test.json", error);
    EXPECT_TRUE(scenario) << error;
    return scenario.value_or(SimulationScenario{});
}

std::unique_ptr<platform::HidInterface> OpenOrFail(SimulatedBus& bus, const std::string& path) {
    auto handle = bus.Open(path, OpenMode::ReadWrite).handle;
    EXPECT_NE(handle, nullptr) << path;
    return handle;
}

// The 7 bytes are the leading report ID byte and three 16-bit axes. The read is done here so that
// its length can be checked; passing a null handle to ReadStreamSample then makes it decode the
// bytes already in the buffer.
StreamSample ReadStream(platform::HidInterface& stream) {
    std::vector<std::uint8_t> buffer(7, 0xEE);
    EXPECT_EQ(stream.Read(buffer, kReadTimeout), 7);
    return ReadStreamSample(nullptr, 7, buffer);
}

TEST(SimulatedBusTest, ListsBothInterfacesOfEachSensorWithTheirIdentity) {
    // A product can be a name or a plain number, and the vendor falls back to SENSOR_VENDOR_ID
    // when left out. "command-first" swaps the listing order of that sensor's two interfaces.
    SimulatedBus bus(Scenario(R"({"sensors": [
        {"serial": "A", "product": "TRKPRIM"},
        {"serial": "B", "product": 4660, "vendor": 22136, "order": "command-first"}]})"));
    EXPECT_EQ(bus.ListInterfaces(), (std::vector<std::string>{"sim:0:stream", "sim:0:command",
                                                              "sim:1:command", "sim:1:stream"}));

    auto stream = bus.Open("sim:0:stream", OpenMode::Query).handle;
    auto command = bus.Open("sim:1:command", OpenMode::Query).handle;
    ASSERT_TRUE(stream && command);
    EXPECT_EQ(stream->Serial(), u"A");
    EXPECT_EQ(stream->Attributes()->vendorId, SENSOR_VENDOR_ID);
    EXPECT_EQ(stream->Attributes()->productId, PRODUCT_ID_TRKPRIM);
    EXPECT_EQ(stream->Caps()->inputReportByteLength, 7);
    EXPECT_EQ(stream->Caps()->outputReportByteLength, 0);
    EXPECT_EQ(command->Serial(), u"B");
    EXPECT_EQ(command->Attributes()->vendorId, 22136);
    EXPECT_EQ(command->Attributes()->productId, 4660);
    EXPECT_EQ(command->Caps()->inputReportByteLength, 9);
    EXPECT_EQ(command->Caps()->outputReportByteLength, 9);
    EXPECT_FALSE(command->Write(std::vector<std::uint8_t>(9, 0)))
        << "a query handle exchanges no reports";

    // The paths fail in turn for an index past the last sensor, an unknown interface name, an
    // index not written in its plain form, and a path that is not the bus's own.
    for (const char* path : {"sim:2:stream", "sim:0:other", "sim:00:stream", "/dev/hidraw0"}) {
        EXPECT_EQ(bus.Open(path, OpenMode::Query).handle, nullptr) << path;
    }
}

TEST(SimulatedBusTest, DefaultSensorsAreFoundAndOpenedAndKeepMoving) {
    SimulatedBus bus(DefaultSimulationScenario());
    SensorList list;
    EXPECT_EQ(EnumerateSensors(bus, ModelFilter::AnyProduct, list), 3);
    EXPECT_EQ(list[0].serial, u"TP-0001");
    EXPECT_EQ(list[1].serial, u"TP-0002");
    EXPECT_EQ(list[2].serial, u"TB-0001");
    EXPECT_EQ(list[2].product, PRODUCT_ID_TRKBAS);

    DeviceConnection connection;
    OpenSensor(bus, connection, u"TP-0002", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder);
    ASSERT_TRUE(connection.Stream() && connection.Command());
    EXPECT_EQ(connection.Stream()->Path(), "sim:1:stream");
    EXPECT_EQ(connection.caps.outputReportByteLength, 9);

    // Gravity is felt whole, and the sensor does not sit still.
    AccelSample first, second;
    ASSERT_TRUE(ReadAcceleration(connection.Command(), first));
    std::this_thread::sleep_for(30ms);
    ASSERT_TRUE(ReadAcceleration(connection.Command(), second));
    EXPECT_NE(first, second);
    // 4096 counts are 1 g, so the length of the vector is near 1 however the sensor is turned; the
    // 10% leaves room for its motion.
    const double g = std::hypot(first.x, first.y, first.z) / 4096.0;
    EXPECT_NEAR(g, 1.0, 0.1);
    const StreamSample stream = ReadStream(*connection.Stream());
    for (const std::uint16_t axis : {stream.x, stream.y, stream.z}) {
        // The stream centres on 8192 and 1 g swings it by 4096 at 2 G, so no axis should stray
        // further than that plus 10%.
        EXPECT_NEAR(axis, 8192, 4096 * 1.1);
    }
}

TEST(SimulatedBusTest, ReadAccelerationGivesBackTheCountsTheSensorMeasures) {
    SimulatedBus bus(Scenario(R"({"sensors": [
        {"serial": "P", "product": "TRKPRIM", "acceleration": [1000, -2000, 7000]},
        {"serial": "H", "product": "TRKPRIM",
         "registers": {"0x02": "0xFC", "0x03": "0x7F", "0x04": 0, "0x05": 128, "0x06": 4}}]})"));
    auto command = OpenOrFail(bus, "sim:0:command");
    AccelSample sample;
    ASSERT_TRUE(ReadAcceleration(command.get(), sample));
    EXPECT_EQ(sample, (AccelSample{1000, -2000, 7000}));

    // Covers the largest counts of both signs and values just around zero, where a mistake in sign
    // extension would show. The handle opened earlier sees each new value without being reopened.
    for (const AccelSample counts : {AccelSample{8191, -8191, 0}, AccelSample{-1, 1, -4096}}) {
        ASSERT_TRUE(bus.SetAcceleration(u"P", counts));
        ASSERT_TRUE(ReadAcceleration(command.get(), sample));
        EXPECT_EQ(sample, counts);
    }
    EXPECT_FALSE(bus.SetAcceleration(u"nobody", {}));

    // Data registers from the scenario hold still.
    auto held = OpenOrFail(bus, "sim:1:command");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ReadAcceleration(held.get(), sample));
        // Each axis is a low and a high byte with the count in the upper 14 bits: 0x7FFC / 4 is
        // 8191 and 0x0004 / 4 is 1. 0x8000 / 4 would be -8192, but the reading stops at -8191,
        // which keeps the range symmetric.
        EXPECT_EQ(sample, (AccelSample{8191, -8191, 1}));
    }
}

TEST(SimulatedBusTest, EveryCommandQueuesOneAnswerThatEchoesItAndFlushDiscardsThem) {
    SimulatedBus bus(Scenario(R"({"sensors": [{"serial": "P", "product": "TRKPRIM",
        "acceleration": [1, 2, 3], "registers": {"0x35": "0x81"}}]})"));
    auto command = OpenOrFail(bus, "sim:0:command");
    std::vector<std::uint8_t> answer(9);
    using Bytes = std::vector<std::uint8_t>;

    // In 0xB5 the top bit marks a read of register 0x35. The low bits of the byte before count the
    // address and the data: 0x82 asks for one register, and 0x87 for the six data registers from
    // 0x02 on.
    ASSERT_TRUE(command->Write(Bytes{0, 0x82, 0xB5, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(command->Write(Bytes{0, 0x87, 0x82, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(command->Write(Bytes(9, 0)));
    ASSERT_EQ(command->Read(answer, kReadTimeout), 9);
    EXPECT_EQ(answer, (Bytes{0, 0x82, 0xB5, 0x81, 0, 0, 0, 0, 0}));
    ASSERT_EQ(command->Read(answer, kReadTimeout), 9);
    // The counts 1, 2 and 3 come back shifted left by two bits, low byte first: 4, 8 and 12. Three
    // commands were written before the first read, so the answers must also keep their order.
    EXPECT_EQ(answer, (Bytes{0, 0x87, 0x82, 0x04, 0x00, 0x08, 0x00, 0x0C, 0x00}));
    ASSERT_EQ(command->Read(answer, kReadTimeout), 9);
    EXPECT_EQ(answer, Bytes(9, 0));
    EXPECT_EQ(command->Read(answer, 0ms), 0) << "nothing more was asked";

    ASSERT_TRUE(command->Write(Bytes(9, 0)));
    EXPECT_TRUE(command->Flush());
    EXPECT_EQ(command->Read(answer, 0ms), 0);

    EXPECT_FALSE(command->Write(Bytes{1, 0x82, 0xB5})) << "the interface has no report IDs";
    EXPECT_FALSE(command->Write(Bytes(10, 0))) << "longer than the output report";
}

TEST(SimulatedBusTest, SettingRegistersChangeOnlyWhileTheWriteEnableBitIsSet) {
    SimulatedBus bus(Scenario(R"({"sensors": [
        {"serial": "P", "product": "TRKPRIM", "registers": {"0x35": "0x81", "0x20": "0x13"}},
        {"serial": "B", "product": "TRKBAS", "registers": {"0x14": "0xE3"}}]})"));
    auto prim = OpenOrFail(bus, "sim:0:command");

    // WriteRegister returns true although the register ignores the value: its result tells that
    // the command was sent, not that the setting changed. A caller has to read back to know.
    EXPECT_TRUE(WriteRegister(prim.get(), kRegisterPrimRange, 0x06));
    EXPECT_TRUE(WriteRegister(prim.get(), kRegisterPrimBandwidth, 0x70));
    EXPECT_EQ(ReadRegister(prim.get(), kRegisterPrimRange), 0x81) << "ignored without enable";
    EXPECT_EQ(ReadRegister(prim.get(), kRegisterPrimBandwidth), 0x13);

    WriteRangeCode(prim.get(), SensorModel::TRKPRIM, 2);
    WriteBandwidthCode(prim.get(), SensorModel::TRKPRIM, 5);
    // The range code sits in bits 1 to 3, so code 2 turns 0x81 into 0x85. The bandwidth code is
    // the high nibble, so code 5 turns 0x13 into 0x53. The neighbouring bits must survive both
    // writes.
    EXPECT_EQ(ReadRegister(prim.get(), kRegisterPrimRange), 0x85);
    EXPECT_EQ(ReadRegister(prim.get(), kRegisterPrimBandwidth), 0x53);
    EXPECT_EQ(ReadRegister(prim.get(), kRegisterWriteEnable), 0x00) << "enable cleared after";
    const RangeAndBandwidth prim_codes = ReadRangeAndBandwidth(prim.get(), SensorModel::TRKPRIM);
    EXPECT_EQ(prim_codes.rangeCode, 2);
    EXPECT_EQ(prim_codes.bandwidthCode, 5);

    // The TRKBAS has no write enable.
    auto bas = OpenOrFail(bus, "sim:1:command");
    WriteBandwidthCode(bas.get(), SensorModel::TRKBAS, 5);
    // Range and bandwidth share this register. Code 5 replaces the low three bits of 0xE3, the
    // range bits were already 0, and the top three bits are not kept, which leaves 0x05.
    EXPECT_EQ(ReadRegister(bas.get(), kRegisterBasSettings), 0x05);
    WriteRangeCode(bas.get(), SensorModel::TRKBAS, 2);
    // Reading both codes back shows that writing the range left the bandwidth in the same register
    // alone.
    const RangeAndBandwidth bas_codes = ReadRangeAndBandwidth(bas.get(), SensorModel::TRKBAS);
    EXPECT_EQ(bas_codes.rangeCode, 2);
    EXPECT_EQ(bas_codes.bandwidthCode, 5);
}

TEST(SimulatedBusTest, StreamSendsTheMeasuredCountsAroundTheCentreScaledToTheRange) {
    // 4096 counts are 1 g: full scale at 2 G for the TRKPRIM (0x35 = 0x04), and at 2 G for the
    // TRKBAS (0x14 = 0x00); 4 G halves the swing.
    SimulatedBus bus(Scenario(R"({"sensors": [
        {"serial": "P", "product": "TRKPRIM", "registers": {"0x35": "0x04"},
         "acceleration": [0, -2048, 4096]},
        {"serial": "B", "product": "TRKBAS", "acceleration": [0, -2048, 4096]}]})"));
    auto prim = OpenOrFail(bus, "sim:0:stream");
    auto bas = OpenOrFail(bus, "sim:1:stream");
    // On the TRKPRIM -2048 counts give 8192 - 2048 = 6144. The TRKBAS centres on 512 and 1 g is
    // 256 there, so the same half g gives 512 - 128 = 384.
    EXPECT_EQ(ReadStream(*prim), (StreamSample{8192, 6144, 12288}));
    EXPECT_EQ(ReadStream(*bas), (StreamSample{512, 384, 768}));

    auto command = OpenOrFail(bus, "sim:0:command");
    WriteRangeCode(command.get(), SensorModel::TRKPRIM, 4);
    // Reports queued before the range change still carry the old scale, so they are discarded
    // first. At 4 G the offsets -2048 and 4096 become -1024 and 2048.
    prim->Flush();
    EXPECT_EQ(ReadStream(*prim), (StreamSample{8192, 7168, 10240}));
}

TEST(SimulatedBusTest, StreamArrivesAtItsPeriodAndRepeatsItsScript) {
    SimulatedBus bus(Scenario(R"({"sensors": [{"serial": "S", "product": "TRKPRIM",
        "stream": [[1, 2, 3], [4, 5, 6], [7, 8, 9]], "stream_period_ms": 20}]})"));
    auto stream = OpenOrFail(bus, "sim:0:stream");
    const auto start = std::chrono::steady_clock::now();
    const StreamSample expected[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}};
    for (const StreamSample& sample : expected) {
        EXPECT_EQ(ReadStream(*stream), sample);
    }
    // Five reports take at least four periods; loosely, since the machine may be busy.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 70ms);

    std::vector<std::uint8_t> report(7);
    // A read that finds nothing due returns 0, which callers can tell from the -1 of a sensor that
    // is gone.
    EXPECT_EQ(stream->Read(report, 0ms), 0) << "the next one is not due yet";
    EXPECT_FALSE(stream->Write(std::vector<std::uint8_t>(9, 0))) << "no output report";
}

TEST(SimulatedBusTest, StreamQueueKeepsOnlyTheNewest64ReportsAfterAStall) {
    SimulatedBus bus(
        Scenario(R"({"sensors": [{"serial": "S", "product": "TRKBAS", "stream_period_ms": 2}]})"));
    auto stream = OpenOrFail(bus, "sim:0:stream");
    std::this_thread::sleep_for(400ms);  // 200 reports fall due
    std::vector<std::uint8_t> report(7);
    int queued = 0;
    // Reports go on falling due every 2 ms during the loop. The limit of 200 ends it even if the
    // queue had kept everything, and the upper bound below then fails.
    while (stream->Read(report, 0ms) > 0 && queued < 200) {
        ++queued;
    }
    EXPECT_GE(queued, 64);
    EXPECT_LE(queued, 70) << "a few more may fall due while reading";
}

TEST(SimulatedBusTest, UnplugFailsOpenHandlesAndPlugAndUnplugAreNotified) {
    SimulatedBus bus(Scenario(R"({"sensors": [{"serial": "P", "product": "TRKPRIM"},
                                              {"serial": "Q", "product": "TRKPRIM"}]})"));
    const int fd = bus.ChangeNotificationFd();
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(NotificationPending(fd, 0ms));
    // Both handles are opened before the sensor goes, since the test is about handles that outlive
    // it.
    auto command = OpenOrFail(bus, "sim:0:command");
    auto stream = OpenOrFail(bus, "sim:0:stream");

    // A read waiting for the stream gives up as soon as the sensor is gone.
    std::thread unplugger([&] {
        std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(bus.Unplug(u"P"));
    });
    std::vector<std::uint8_t> report(9);
    // Reports already due may still arrive, so the loop reads until one read brings none.
    // kReadTimeout lets a read be waiting when the other thread unplugs the sensor.
    while (stream->Read(report, kReadTimeout) > 0) {
    }
    unplugger.join();
    EXPECT_EQ(stream->Read(report, kReadTimeout), -1);

    EXPECT_TRUE(NotificationPending(fd, 0ms));
    // Consuming clears the pending change, so the second call finds nothing until the sensor is
    // plugged in again.
    EXPECT_TRUE(bus.ConsumeChanges());
    EXPECT_FALSE(bus.ConsumeChanges());
    EXPECT_FALSE(command->Write(std::vector<std::uint8_t>(9, 0)));
    EXPECT_FALSE(command->Caps());
    EXPECT_FALSE(command->Flush());
    // The remaining sensor keeps index 1: paths follow the position in the scenario, not the
    // position among the sensors present.
    EXPECT_EQ(bus.ListInterfaces(), (std::vector<std::string>{"sim:1:stream", "sim:1:command"}));
    const platform::OpenResult gone = bus.Open("sim:0:command", OpenMode::Query);
    EXPECT_EQ(gone.handle, nullptr);
    EXPECT_EQ(gone.failure.kind, platform::OpenFailure::Kind::NoSuchDevice);

    EXPECT_TRUE(bus.Plug(u"P"));
    EXPECT_TRUE(bus.ConsumeChanges());
    EXPECT_EQ(bus.ListInterfaces().size(), 4u);
    EXPECT_FALSE(command->Caps()) << "an old handle stays dead";
    auto reopened = OpenOrFail(bus, "sim:0:command");
    EXPECT_EQ(ReadRegister(reopened.get(), 0x00), 0);
    EXPECT_TRUE(reopened->Caps());
    EXPECT_FALSE(bus.Unplug(u"nobody"));
}

TEST(SimulatedBusTest, ScenarioPlugAndUnplugTimesAreNotifiedWhenTheyCome) {
    SimulatedBus bus(Scenario(R"({"sensors": [
        {"serial": "P", "product": "TRKPRIM", "plug_ms": 50, "unplug_ms": 600}]})"));
    EXPECT_TRUE(bus.ListInterfaces().empty()) << "absent until plugged";
    const int fd = bus.ChangeNotificationFd();
    // The 5000 ms are an upper limit for a slow machine; the wait can end as soon as the change
    // comes.
    ASSERT_TRUE(NotificationPending(fd, 5000ms));
    // The plug has to be consumed before the next wait, or that wait would return at once for the
    // same change and the sensor would still be listed.
    EXPECT_TRUE(bus.ConsumeChanges());
    EXPECT_EQ(bus.ListInterfaces().size(), 2u);
    ASSERT_TRUE(NotificationPending(fd, 5000ms));
    EXPECT_TRUE(bus.ConsumeChanges());
    EXPECT_TRUE(bus.ListInterfaces().empty());
}

TEST(SimulatedBusTest, FailingReadsFailAtOnceUntilCleared) {
    SimulatedBus bus(DefaultSimulationScenario());
    auto command = OpenOrFail(bus, "sim:0:command");
    EXPECT_TRUE(bus.SetReadsFail(u"TP-0001", true));
    // The sample starts with recognisable values to show that a failed read leaves the caller's
    // data untouched. The handle was opened before the failure was set, so the switch acts on open
    // handles too.
    AccelSample sample{5, 6, 7};
    EXPECT_FALSE(ReadAcceleration(command.get(), sample));
    EXPECT_EQ(sample, (AccelSample{5, 6, 7}));
    EXPECT_TRUE(bus.SetReadsFail(u"TP-0001", false));
    EXPECT_TRUE(ReadAcceleration(command.get(), sample));
}

}  // namespace
}  // namespace tarvik::sim
