/*
 * Drives a tracing wrapper around a scripted bus and compares the text it writes. Register reads
 * go through the wrapper's handle, which passes them to the bus and logs a flush, the report sent
 * and the report received. The tests cover the exact bytes, a refused open, and two threads
 * sharing one output stream.
 */
#include "platform/report_trace.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "sensor/identifiers.h"
#include "sensor/protocol.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_sensor.h"

namespace tarvik::platform {
namespace {

// Both paths get the same register array, so a value set by a test is there for either interface.
std::unique_ptr<tarvik::testing::ScriptedBus> CommandBus(
    std::shared_ptr<std::uint8_t[]> registers) {
    auto bus = std::make_unique<tarvik::testing::ScriptedBus>();
    for (const char* path : {"/dev/a", "/dev/b"}) {
        bus->Add(tarvik::testing::CommandInterface(path, u"", PRODUCT_ID_TRKPRIM, registers));
    }
    return bus;
}

TEST(ReportTraceTest, WritesOneLinePerReportAndFlushButNothingForAFailedRead) {
    std::shared_ptr<std::uint8_t[]> registers(new std::uint8_t[128]());
    registers[0x35] = 0xA7;
    auto bus = CommandBus(registers);
    // The reference is taken before the bus moves into the wrapper, since the test must still make
    // reads fail later.
    auto& scripted = *bus;
    std::ostringstream out;
    ReportTraceServices traced(std::move(bus), out);
    EXPECT_EQ(traced.ListInterfaces(), (std::vector<std::string>{"/dev/a", "/dev/b"}));
    auto handle = traced.Open("/dev/a", OpenMode::ReadWrite).handle;
    ASSERT_TRUE(handle);

    EXPECT_EQ(ReadRegister(handle.get(), 0x35), 0xA7);
    scripted.Interface("/dev/a").failRead = true;
    EXPECT_EQ(ReadRegister(handle.get(), 0x35), 0);

    // A register read sends 82 and the address with its top bit set, so 0x35 goes out as b5 (0x35
    // | 0x80); the reply repeats both and adds a7. The failed read leaves its flush and its sent
    // report but no received one.
    EXPECT_EQ(out.str(),
              "flush /dev/a\n"
              "> /dev/a 00 82 b5 00 00 00 00 00 00\n"
              "< /dev/a 00 82 b5 a7 00 00 00 00 00\n"
              "flush /dev/a\n"
              "> /dev/a 00 82 b5 00 00 00 00 00 00\n");
}

TEST(ReportTraceTest, ARefusedOpenPassesOnItsReasonAndWritesNothing) {
    std::shared_ptr<std::uint8_t[]> registers(new std::uint8_t[128]());
    auto bus = CommandBus(registers);
    const OpenFailure denied{OpenFailure::Kind::PermissionDenied, "Permission denied"};
    bus->Interface("/dev/b").refuseExchangeOpen = denied;
    std::ostringstream out;
    ReportTraceServices traced(std::move(bus), out);
    const OpenResult refused = traced.Open("/dev/b", OpenMode::ReadWrite);
    EXPECT_EQ(refused.handle, nullptr);
    EXPECT_EQ(refused.failure, denied);
    EXPECT_EQ(out.str(), "");
}

TEST(ReportTraceTest, LinesFromTwoThreadsNeverMix) {
    std::shared_ptr<std::uint8_t[]> registers(new std::uint8_t[128]());
    std::ostringstream out;
    ReportTraceServices traced(CommandBus(registers), out);
    auto a = traced.Open("/dev/a", OpenMode::ReadWrite).handle;
    auto b = traced.Open("/dev/b", OpenMode::ReadWrite).handle;
    auto exchange = [](platform::HidInterface* handle) {
        for (int i = 0; i < 300; ++i) {
            // The mask keeps the address inside the 128 registers: 299 & 0x7F is 43.
            ReadRegister(handle, static_cast<std::uint8_t>(i & 0x7F));
        }
    };
    std::thread first(exchange, a.get());
    std::thread second(exchange, b.get());
    first.join();
    second.join();

    const std::regex line(R"((flush /dev/[ab])|([<>] /dev/[ab]( [0-9a-f]{2}){9}))");
    std::istringstream lines(out.str());
    int count = 0;
    for (std::string text; std::getline(lines, text); ++count) {
        ASSERT_TRUE(std::regex_match(text, line)) << text;
    }
    // Two threads, 300 reads, three lines a read: 1800.
    EXPECT_EQ(count, 2 * 300 * 3);
}

}  // namespace
}  // namespace tarvik::platform
