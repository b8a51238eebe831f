/*
 * Checks the exchanges with a sensor byte by byte. The scripted command interface answers from a
 * block of register bytes that the fixture shares with it, and the bus records each flush, write
 * and read. Single register reads and writes are the base for the range and bandwidth updates,
 * while acceleration comes in one burst. Stream samples are read without a request. Failures are
 * injected one at a time to check what the caller is left with.
 */
#include "sensor/protocol.h"

#include <gtest/gtest.h>

#include <memory>

#include "sensor/identifiers.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_sensor.h"

namespace tarvik {
namespace {

using testing::BusEvent;
using testing::Bytes;
using testing::ScriptedBus;
using testing::ScriptedInterface;

constexpr char kCommandPath[] = "/dev/cmd";

class ProtocolTest : public ::testing::Test {
  protected:
    // The registers start at zero and are handed to the interface, so a test can preset what the
    // sensor answers and see what was written to it. Clearing the events removes the open from the
    // record.
    ProtocolTest() : registers_(new std::uint8_t[128]()) {
        bus_.Add(testing::CommandInterface(kCommandPath, u"", PRODUCT_ID_TRKPRIM, registers_));
        handle_ = bus_.Open(kCommandPath, platform::OpenMode::ReadWrite).handle;
        bus_.ClearEvents();
    }

    ScriptedInterface& Command() { return bus_.Interface(kCommandPath); }

    static BusEvent Write(Bytes bytes) { return {BusEvent::Kind::Write, kCommandPath, bytes}; }
    static BusEvent Flush() { return {BusEvent::Kind::Flush, kCommandPath, {}}; }
    static BusEvent Read(Bytes bytes) { return {BusEvent::Kind::Read, kCommandPath, bytes}; }
    // The top bit of the address marks a read: register 0x35 is sent as 0xB5. A write sends the
    // address without it, followed by the value.
    static Bytes RegisterRead(std::uint8_t address) {
        return {0, 0x82, static_cast<std::uint8_t>(address | 0x80), 0, 0, 0, 0, 0, 0};
    }
    static Bytes RegisterWrite(std::uint8_t address, std::uint8_t value) {
        return {0, 0x82, address, value, 0, 0, 0, 0, 0};
    }
    static Bytes Answer(std::uint8_t command, std::uint8_t address, std::uint8_t value) {
        return {0, command, address, value, 0, 0, 0, 0, 0};
    }
    static Bytes ZeroReport() { return Bytes(9, 0); }

    // Members are destroyed in reverse order, so handle_ goes before the bus it was opened on.
    std::shared_ptr<std::uint8_t[]> registers_;
    ScriptedBus bus_;
    std::unique_ptr<platform::HidInterface> handle_;
};

TEST(AccelerationFieldTest, FourteenBitFieldsDecodeToSignedCounts) {
    struct Case {
        std::uint8_t low, high;
        std::int16_t count;
    };
    // The low two bits of the low byte are ignored, so 0xFC, 0x7F is 0x7FFC >> 2 = 8191. Negative
    // fields count from 0x3FFF as 0: 0xF8, 0xFF is 0x3FFE and gives -1, and 0x2000 gives -8191.
    const Case cases[] = {
        {0xFC, 0x7F, 8191}, {0x00, 0x80, -8191}, {0xFC, 0xFF, 0},
        {0x03, 0x00, 0},    {0x04, 0x00, 1},     {0xF8, 0xFF, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldToCount(FieldFromBytes(c.low, c.high)), c.count)
            << "low " << int(c.low) << " high " << int(c.high);
    }
}

TEST_F(ProtocolTest, ReadAccelerationFlushesSendsTheBurstAndDecodesAllThreeAxes) {
    const std::uint8_t data[] = {0xFC, 0x7F, 0x00, 0x80, 0x04, 0x00};
    // The six bytes start at register 2, the address the burst asks for as 0x82, with the low byte
    // of each axis first.
    std::copy(std::begin(data), std::end(data), &registers_[2]);
    AccelSample sample;
    EXPECT_TRUE(ReadAcceleration(handle_.get(), sample));
    EXPECT_EQ(sample, (AccelSample{8191, -8191, 1}));
    const Bytes burst{0, 0x87, 0x82, 0, 0, 0, 0, 0, 0};
    const Bytes answer{0, 0x87, 0x82, 0xFC, 0x7F, 0x00, 0x80, 0x04, 0x00};
    EXPECT_EQ(bus_.Exchanges(), (std::vector<BusEvent>{Flush(), Write(burst), Read(answer)}));
}

TEST_F(ProtocolTest, ReadAccelerationFailureLeavesTheSampleWhole) {
    // The registers hold zeros, so an axis written before the failure was noticed would show as a
    // change from these values.
    const AccelSample before{11, -22, 33};
    AccelSample sample = before;

    EXPECT_FALSE(ReadAcceleration(nullptr, sample)) << "empty slot";
    EXPECT_TRUE(bus_.Events().empty());

    Command().failRead = true;
    EXPECT_FALSE(ReadAcceleration(handle_.get(), sample)) << "failed read";
    Command().failRead = false;

    Command().failWrite = true;
    EXPECT_FALSE(ReadAcceleration(handle_.get(), sample)) << "failed write";
    Command().failWrite = false;

    Command().caps.reset();
    EXPECT_FALSE(ReadAcceleration(handle_.get(), sample)) << "no capabilities";

    EXPECT_EQ(sample, before);
}

TEST_F(ProtocolTest, ReadAccelerationTimeoutCountsAsFailure) {
    // Without a responder the write succeeds but no answer arrives.
    Command().respond = nullptr;
    AccelSample sample{1, 2, 3};
    EXPECT_FALSE(ReadAcceleration(handle_.get(), sample));
    EXPECT_EQ(sample, (AccelSample{1, 2, 3}));
}

TEST_F(ProtocolTest, SendModeReportWritesTheModeAndReadsOneAnswerWithoutFlush) {
    EXPECT_TRUE(SendModeReport(handle_.get(), 0));
    EXPECT_EQ(bus_.Exchanges(),
              (std::vector<BusEvent>{Write(ZeroReport()), Read(Answer(0, 0, 0))}));

    EXPECT_FALSE(SendModeReport(nullptr, 0));
    Command().respond = nullptr;
    EXPECT_FALSE(SendModeReport(handle_.get(), 0)) << "no answer";
}

TEST_F(ProtocolTest, ReadRegisterReturnsByteThreeOrZeroOnFailure) {
    // The value is byte 3 of the answer. A failure also gives 0, so the result alone cannot tell
    // it from a register that holds 0.
    registers_[0x35] = 0x5A;
    EXPECT_EQ(ReadRegister(handle_.get(), 0x35), 0x5A);
    EXPECT_EQ(bus_.Exchanges(), (std::vector<BusEvent>{Flush(), Write(RegisterRead(0x35)),
                                                       Read(Answer(0x82, 0xB5, 0x5A))}));

    bus_.ClearEvents();
    Command().failWrite = true;
    EXPECT_EQ(ReadRegister(handle_.get(), 0x35), 0);
    EXPECT_EQ(bus_.Exchanges(), (std::vector<BusEvent>{Flush(), Write(RegisterRead(0x35))}))
        << "nothing is read after a failed write";

    Command().failWrite = false;
    Command().failRead = true;
    EXPECT_EQ(ReadRegister(handle_.get(), 0x35), 0);
}

TEST_F(ProtocolTest, WriteRangeCodeOnPrimIsTheGuardedUpdate) {
    // Code 2 goes into bits 1 to 3, and the other bits stay: 0x81 becomes 0x81 | 2 << 1 = 0x85.
    // Bit 0x10 of register 0x0D is set before this write and cleared after it, and a zero report
    // ends the sequence.
    registers_[0x35] = 0x81;
    registers_[0x0D] = 0x00;
    WriteRangeCode(handle_.get(), SensorModel::TRKPRIM, 2);

    std::vector<Bytes> writes;
    for (const BusEvent& e : bus_.Exchanges()) {
        if (e.kind == BusEvent::Kind::Write) {
            writes.push_back(e.bytes);
        }
    }
    EXPECT_EQ(writes,
              (std::vector<Bytes>{RegisterRead(0x35), RegisterRead(0x0D), RegisterWrite(0x0D, 0x10),
                                  RegisterWrite(0x35, 0x85), RegisterRead(0x0D),
                                  RegisterWrite(0x0D, 0x00), ZeroReport()}));
    EXPECT_EQ(registers_[0x35], 0x85);
    EXPECT_EQ(registers_[0x0D], 0x00);
}

TEST_F(ProtocolTest, WriteBandwidthCodeKeepsTheOtherBits) {
    // On this model the bandwidth is the high half of register 0x20, so code 7 turns 0x3A into
    // 0x7A. Register 0x0D ends as it began.
    registers_[0x20] = 0x3A;
    registers_[0x0D] = 0x41;
    WriteBandwidthCode(handle_.get(), SensorModel::TRKPRIM, 7);
    EXPECT_EQ(registers_[0x20], 0x7A);
    EXPECT_EQ(registers_[0x0D], 0x41);

    // Here one register holds both settings: bandwidth in bits 0 to 2, range in bits 3 and 4.
    // Bandwidth 5 replaces the 3 in 0xE3, the range stays 0, and the top three bits are written as
    // 0, giving 0x05.
    registers_[0x14] = 0xE3;
    WriteBandwidthCode(handle_.get(), SensorModel::TRKBAS, 5);
    EXPECT_EQ(registers_[0x14], 0x05);

    // Range 1 replaces range 2 while bandwidth 5 is kept: 1 << 3 | 5 = 0x0D. The top three bits
    // are dropped again.
    registers_[0x14] = 0xF5;
    WriteRangeCode(handle_.get(), SensorModel::TRKBAS, 1);
    EXPECT_EQ(registers_[0x14], 0x0D);
}

TEST_F(ProtocolTest, ReadRangeAndBandwidthDecodesEachModelsRegisters) {
    // 0x12 is binary 10010: range bits 10 and bandwidth bits 010, both 2.
    registers_[0x14] = 0x12;
    RangeAndBandwidth bas = ReadRangeAndBandwidth(handle_.get(), SensorModel::TRKBAS);
    EXPECT_EQ(bas.rangeCode, 2);
    EXPECT_EQ(bas.bandwidthCode, 2);
    EXPECT_EQ(bus_.Exchanges().back(), Write(ZeroReport()));

    // 0x0B >> 1 gives range 5, and the high half of 0x95 gives bandwidth 9.
    registers_[0x35] = 0x0B;
    registers_[0x20] = 0x95;
    RangeAndBandwidth prim = ReadRangeAndBandwidth(handle_.get(), SensorModel::TRKPRIM);
    EXPECT_EQ(prim.rangeCode, 5);
    EXPECT_EQ(prim.bandwidthCode, 9);
}

TEST_F(ProtocolTest, ReadStreamSampleDecodesLowByteFirstAndKeepsTheBufferOnFailure) {
    ScriptedInterface& stream = Command();
    stream.respond = nullptr;
    // Byte 0 is skipped and each pair has its low byte first: 0x00, 0x20 is 0x2000 = 8192.
    stream.answers.push_back({0, 0x00, 0x20, 0x34, 0x12, 0xFF, 0xFF});
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(ReadStreamSample(handle_.get(), 7, buffer), (StreamSample{8192, 0x1234, 0xFFFF}));
    EXPECT_EQ(bus_.Exchanges().size(), 1u) << "no flush before a stream read";

    // The failed read leaves the buffer as it was, and decoding it again returns the previous
    // sample.
    stream.failRead = true;
    EXPECT_EQ(ReadStreamSample(handle_.get(), 7, buffer), (StreamSample{8192, 0x1234, 0xFFFF}));
}

TEST_F(ProtocolTest, ReportLengthsFromTheDeviceNeverOverrunABuffer) {
    AccelSample sample{5, 5, 5};
    // These lengths come from the device and are too short: the register value sits at byte 3 and
    // so needs at least four bytes. The call has to fail before it indexes that far.
    for (std::uint16_t length : {0, 1, 3}) {
        Command().caps = platform::HidCaps{length, length};
        EXPECT_FALSE(ReadAcceleration(handle_.get(), sample)) << length;
        EXPECT_EQ(ReadRegister(handle_.get(), 0x10), 0) << length;
    }
    // The largest length a 16-bit field can hold must also end in a failure that leaves the sample
    // as it was.
    Command().caps = platform::HidCaps{65535, 65535};
    EXPECT_FALSE(ReadAcceleration(handle_.get(), sample));
    EXPECT_EQ(sample, (AccelSample{5, 5, 5}));

    std::vector<std::uint8_t> buffer;
    Command().respond = nullptr;
    // A sample needs seven bytes, so with lengths 0 and 3 the default sample comes back.
    EXPECT_EQ(ReadStreamSample(handle_.get(), 0, buffer), StreamSample{});
    EXPECT_EQ(ReadStreamSample(handle_.get(), 3, buffer), StreamSample{});
}

}  // namespace
}  // namespace tarvik
