// The hidapi backend against emulated sensors behind hidraw and udev. Runs under the
// emulated-hidraw host with two_sensors.json from node 9 on: EMU-P1 (TRKPRIM) has its stream
// interface on /dev/hidraw9 and its command interface on /dev/hidraw10; EMU-B2 (TRKBAS) lists
// its command interface first, on /dev/hidraw11, and streams on /dev/hidraw12.
#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/hidapi/hidapi_device_services.h"
#include "sensor/discovery.h"
#include "sensor/identifiers.h"
#include "sensor/protocol.h"
#include "tests/emulated_hidraw/control_client.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using platform::OpenMode;
using testing::AskEmulatedHidrawHost;
using Bytes = std::vector<std::uint8_t>;

constexpr char kPrimStream[] = "/dev/hidraw9";
constexpr char kPrimCommand[] = "/dev/hidraw10";
constexpr char kBasCommand[] = "/dev/hidraw11";
constexpr char kBasStream[] = "/dev/hidraw12";
// For reads that should find nothing, and for letting another thread get into its read.
constexpr std::chrono::milliseconds kShortWait{50};
constexpr int kNotificationWaitMs = 2000;

class EmulatedSensorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::EmulatedHidrawControlPath().empty()) {
            GTEST_SKIP() << "runs under the emulated-hidraw host only";
        }
    }

    // A failed EXPECT does not end the test, so this may return null and callers assert on the
    // handle before using it.
    std::unique_ptr<platform::HidInterface> OpenExchange(const std::string& path) {
        platform::OpenResult opened = services_.Open(path, OpenMode::ReadWrite);
        EXPECT_NE(opened.handle, nullptr) << path << ": " << opened.failure.reason;
        return std::move(opened.handle);
    }

    // The reports the emulated device received on `node` since the last call, in hex.
    static std::string Written(const std::string& node) {
        // The host forgets what it hands over, so each call covers only the reports since the one
        // before.
        return AskEmulatedHidrawHost("written " + node);
    }

    platform::HidapiDeviceServices services_;
};

// Gives the same text as one line of the host's log: {0, 0x82} becomes "00 82" and a line break.
// The line break replaces the blank after the last byte, so the report must not be empty.
std::string Hex(const Bytes& report) {
    std::string text;
    for (const std::uint8_t byte : report) {
        static constexpr char kDigits[] = "0123456789abcdef";
        text += {kDigits[byte >> 4], kDigits[byte & 0x0F], ' '};
    }
    text.back() = '\n';
    return text;
}

// Nine bytes with report ID 0 in front. The high bit of the address marks a read: register 0x35 is
// sent as 0xB5.
Bytes RegisterRead(std::uint8_t address) {
    return {0, 0x82, static_cast<std::uint8_t>(address | 0x80), 0, 0, 0, 0, 0, 0};
}

// Same layout as a read, but the address goes out as it is, so it has to be below 0x80; the value
// follows it.
Bytes RegisterWrite(std::uint8_t address, std::uint8_t value) {
    return {0, 0x82, address, value, 0, 0, 0, 0, 0};
}

// Whether the device services signal a change within the wait, consuming it.
bool ChangeNotified(platform::DeviceServices& services) {
    pollfd wanted{services.ChangeNotificationFd(), POLLIN, 0};
    // Needs both the descriptor to become readable and the services to confirm a change; a timeout
    // gives false.
    return poll(&wanted, 1, kNotificationWaitMs) == 1 && services.ConsumeChanges();
}

TEST_F(EmulatedSensorsTest, ListsTheInterfacesByHidrawNumber) {
    // Ordered by number, not by text: sorted as strings, /dev/hidraw10 would come before
    // /dev/hidraw9.
    EXPECT_EQ(services_.ListInterfaces(),
              (std::vector<std::string>{kPrimStream, kPrimCommand, kBasCommand, kBasStream}));
}

TEST_F(EmulatedSensorsTest, EnumeratesBothModelsWithTheSerialsOfTheSystem) {
    SensorList any{};
    // Counts sensors, not interfaces: the four nodes make two sensors.
    EXPECT_EQ(EnumerateSensors(services_, ModelFilter::AnyProduct, any), 2);
    EXPECT_EQ(any[0].serial, u"EMU-P1");
    EXPECT_EQ(any[0].product, PRODUCT_ID_TRKPRIM);
    EXPECT_EQ(any[1].serial, u"EMU-B2");
    EXPECT_EQ(any[1].product, PRODUCT_ID_TRKBAS);

    SensorList primOnly{};
    EXPECT_EQ(EnumerateSensors(services_, ModelFilter::TrkPrimOnly, primOnly), 1);
    EXPECT_EQ(primOnly[0].serial, u"EMU-P1");
}

TEST_F(EmulatedSensorsTest, QueryOpensTellIdentityAndLengthsWithoutOpeningTheNode) {
    struct Case {
        const char* path;
        std::uint16_t product;
        std::u16string serial;
        std::uint16_t inputLength, outputLength;
    };
    // Lengths include the ID byte: a stream report is 7 bytes, a command report 9 each way. An
    // output length of 0 marks an interface that takes no reports.
    const Case cases[] = {
        {kPrimStream, PRODUCT_ID_TRKPRIM, u"EMU-P1", 7, 0},
        {kPrimCommand, PRODUCT_ID_TRKPRIM, u"EMU-P1", 9, 9},
        {kBasCommand, PRODUCT_ID_TRKBAS, u"EMU-B2", 9, 9},
        {kBasStream, PRODUCT_ID_TRKBAS, u"EMU-B2", 7, 0},
    };
    services_.ListInterfaces();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::OpenResult opened = services_.Open(c.path, OpenMode::Query);
        ASSERT_NE(opened.handle, nullptr);
        ASSERT_TRUE(opened.handle->Attributes());
        EXPECT_EQ(opened.handle->Attributes()->vendorId, SENSOR_VENDOR_ID);
        EXPECT_EQ(opened.handle->Attributes()->productId, c.product);
        EXPECT_EQ(opened.handle->Serial(), c.serial);
        ASSERT_TRUE(opened.handle->Caps());
        EXPECT_EQ(opened.handle->Caps()->inputReportByteLength, c.inputLength);
        EXPECT_EQ(opened.handle->Caps()->outputReportByteLength, c.outputLength);
        // The host counts every connection to a node, so "0" shows that identity and lengths were
        // found without one.
        EXPECT_EQ(AskEmulatedHidrawHost(std::string("opens ") + c.path), "0");
    }
    // The counter-check: a real open raises the count, so the zeros above mean something.
    EXPECT_NE(OpenExchange(kPrimCommand), nullptr);
    EXPECT_EQ(AskEmulatedHidrawHost(std::string("opens ") + kPrimCommand), "1");
}

TEST_F(EmulatedSensorsTest, OpenSensorPlacesTheInterfacesOfEachSensor) {
    struct Case {
        std::u16string serial;
        std::uint16_t product;
        Placement placement;
        const char* slot0;
        const char* slot1;
    };
    // EMU-B2 is the telling case. In enumeration order its command interface, on the lower node,
    // takes slot 0. By output report length the stream interface with length 0 takes slot 0 and
    // the command interface with length 9 takes slot 1.
    const Case cases[] = {
        {u"EMU-P1", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder, kPrimStream, kPrimCommand},
        {u"EMU-B2", PRODUCT_ID_TRKBAS, Placement::EnumerationOrder, kBasCommand, kBasStream},
        {u"EMU-B2", PRODUCT_ID_TRKBAS, Placement::ByOutputReportLength, kBasStream, kBasCommand},
    };
    for (const Case& c : cases) {
        DeviceConnection connection;
        // An empty optional means that the sensor was opened without a failure.
        EXPECT_EQ(OpenSensor(services_, connection, c.serial, c.product, c.placement),
                  std::nullopt);
        ASSERT_NE(connection.handles[0], nullptr);
        ASSERT_NE(connection.handles[1], nullptr);
        EXPECT_EQ(connection.handles[0]->Path(), c.slot0);
        EXPECT_EQ(connection.handles[1]->Path(), c.slot1);
    }
}

TEST_F(EmulatedSensorsTest, ARegisterReadExchangesTheReportsOfTheProtocol) {
    const auto command = OpenExchange(kPrimCommand);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->Write(RegisterRead(0x35)));
    // Filled with 0xEE so that the zeros expected below must have been written by the read.
    Bytes answer(9, 0xEE);
    // hidraw hands the unnumbered answer over without its ID byte; the backend puts 0 there.
    EXPECT_EQ(command->Read(answer, platform::kReadTimeout), 9);
    // The answer repeats 0x82 and the address with its read bit, 0xB5, followed by the register's
    // value 0x81.
    EXPECT_EQ(answer, (Bytes{0, 0x82, 0xB5, 0x81, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Written(kPrimCommand), Hex(RegisterRead(0x35)));

    EXPECT_EQ(ReadRegister(command.get(), 0x20), 0x30);
    // The call to Written above emptied the log, so only the report of this second read is left.
    EXPECT_EQ(Written(kPrimCommand), Hex(RegisterRead(0x20)));
}

TEST_F(EmulatedSensorsTest, AGuardedRangeWriteSendsTheScriptedSensorsReports) {
    const auto command = OpenExchange(kPrimCommand);
    ASSERT_NE(command, nullptr);
    WriteRangeCode(command.get(), SensorModel::TRKPRIM, 2);
    // Answered only after the device took every report before it.
    EXPECT_EQ(ReadRegister(command.get(), 0x35), 0x85);
    // Register 0x0D is read and set to 0x10 before 0x35 is written, then read again and set back
    // to 0x00, followed by a report of nine zeros. The order is part of the check. The last read
    // of 0x35 is the test's own, from the line above.
    EXPECT_EQ(Written(kPrimCommand),
              Hex(RegisterRead(0x35)) + Hex(RegisterRead(0x0D)) + Hex(RegisterWrite(0x0D, 0x10)) +
                  Hex(RegisterWrite(0x35, 0x85)) + Hex(RegisterRead(0x0D)) +
                  Hex(RegisterWrite(0x0D, 0x00)) + Hex(Bytes(9, 0)) + Hex(RegisterRead(0x35)));
}

// The sensor answers writes too; those answers come late and must not pass for the answer of
// the next register read.
TEST_F(EmulatedSensorsTest, UnreadAnswersToWritesDoNotPassForTheNextAnswer) {
    const auto command = OpenExchange(kPrimCommand);
    ASSERT_NE(command, nullptr);
    // The values run 0x10, 0x20, 0x30, 0x40. As they differ in every round, an answer left over
    // from the round before would show as a wrong value. Each round leaves the answers to two
    // writes unread ahead of its register read.
    for (std::uint8_t code = 1; code <= 4; ++code) {
        const auto value = static_cast<std::uint8_t>(code << 4);
        WriteRegister(command.get(), 0x0D, 0x10);
        WriteRegister(command.get(), 0x20, value);
        EXPECT_EQ(ReadRegister(command.get(), 0x20), value);
    }
}

TEST_F(EmulatedSensorsTest, AccelerationAndStreamReportsDecodeAsSent) {
    DeviceConnection prim;
    OpenSensor(services_, prim, u"EMU-P1", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder);
    AccelSample sample;
    ASSERT_TRUE(ReadAcceleration(prim.Command(), sample));
    EXPECT_EQ(sample, (AccelSample{410, -820, 4096}));

    DeviceConnection bas;
    // The stream interface of EMU-B2 comes second in node order, so it is placed by its output
    // report length instead.
    OpenSensor(services_, bas, u"EMU-B2", PRODUCT_ID_TRKBAS, Placement::ByOutputReportLength);
    // Sized from the reported length, 7 bytes: the ID and three values of two bytes each.
    std::vector<std::uint8_t> buffer(bas.Stream()->Caps()->inputReportByteLength);
    EXPECT_EQ(ReadStreamSample(bas.Stream(), buffer.size(), buffer),
              (StreamSample{512, 520, 1000}));
    // Values are sent low byte first: 0x00 0x02 is 0x0200 = 512, 0x08 0x02 is 520 and 0xE8 0x03 is
    // 1000. The leading 0 is the ID byte.
    EXPECT_EQ(buffer, (Bytes{0, 0x00, 0x02, 0x08, 0x02, 0xE8, 0x03}));
    // The next report in the queue, which shows that a read takes exactly one.
    EXPECT_EQ(ReadStreamSample(bas.Stream(), buffer.size(), buffer), (StreamSample{500, 530, 990}));
}

TEST_F(EmulatedSensorsTest, AReadWithoutAnswerTimesOut) {
    const auto command = OpenExchange(kBasCommand);
    ASSERT_NE(command, nullptr);
    Bytes answer(9);
    // Nothing was requested, so the wait runs out; a timeout is 0, while a lost device gives -1.
    EXPECT_EQ(command->Read(answer, kShortWait), 0);
}

TEST_F(EmulatedSensorsTest, FlushDiscardsTheQueuedAnswers) {
    const auto command = OpenExchange(kPrimCommand);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->Write(RegisterRead(0x35)));
    ASSERT_TRUE(command->Write(RegisterRead(0x20)));
    // Two requests are out and neither answer has been fetched. The read after the flush must find
    // none of them within 50 ms.
    EXPECT_TRUE(command->Flush());
    Bytes answer(9);
    EXPECT_EQ(command->Read(answer, kShortWait), 0);

    ASSERT_TRUE(command->Write(RegisterRead(0x0D)));
    EXPECT_EQ(command->Read(answer, platform::kReadTimeout), 9);
    // 0x0D with the read bit is 0x8D, so this answers the new request; a leftover would carry 0xB5
    // or 0xA0.
    EXPECT_EQ(answer[2], 0x8D);
}

TEST_F(EmulatedSensorsTest, AnInterfaceRemovedMidReadFailsTheRead) {
    const auto command = OpenExchange(kPrimCommand);
    ASSERT_NE(command, nullptr);
    // Far longer than the removal takes: a read still waiting then would time out with 0.
    auto pending = std::async(std::launch::async, [&command] {
        Bytes answer(9);
        return command->Read(answer, 5s);
    });
    // Gives the other thread time to be waiting in its read before the sensor is taken away.
    std::this_thread::sleep_for(kShortWait);
    ASSERT_EQ(AskEmulatedHidrawHost("unplug EMU-P1"), "ok");
    EXPECT_EQ(pending.get(), -1);
    // The handle stays unusable after the removal, so writes on it are refused as well.
    EXPECT_FALSE(command->Write(RegisterRead(0x35)));

    // Only the nodes of EMU-P1 are gone; the other sensor keeps its own.
    EXPECT_EQ(services_.ListInterfaces(), (std::vector<std::string>{kBasCommand, kBasStream}));
    EXPECT_EQ(services_.Open(kPrimCommand, OpenMode::ReadWrite).failure.kind,
              platform::OpenFailure::Kind::NoSuchDevice);

    ASSERT_EQ(AskEmulatedHidrawHost("plug EMU-P1"), "ok");
    EXPECT_EQ(services_.ListInterfaces().size(), 4u);
    // The sensor comes back on the same node, but a fresh open is needed to reach it.
    const auto again = OpenExchange(kPrimCommand);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ReadRegister(again.get(), 0x35), 0x81);
}

TEST_F(EmulatedSensorsTest, TheUdevMonitorHearsRemovalAndArrival) {
    ASSERT_GE(services_.ChangeNotificationFd(), 0);
    // No change is pending at the start, so the notification below must come from the unplugging.
    EXPECT_FALSE(services_.ConsumeChanges());
    ASSERT_EQ(AskEmulatedHidrawHost("unplug EMU-B2"), "ok");
    EXPECT_TRUE(ChangeNotified(services_));
    ASSERT_EQ(AskEmulatedHidrawHost("plug EMU-B2"), "ok");
    EXPECT_TRUE(ChangeNotified(services_));
    // The host announces both nodes of the sensor before it answers "ok". The one ConsumeChanges
    // in the line above has to take both announcements, or this would return true.
    EXPECT_FALSE(services_.ConsumeChanges());
}

}  // namespace
}  // namespace tarvik
