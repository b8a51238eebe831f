/*
 * Checks how ReadSettingChoices turns a sensor's registers into the range and bandwidth entries to
 * select. Command puts a scripted interface with chosen register values on a bus and opens it, and
 * the tests pass the handle on together with the product, which decides the registers that matter.
 * An unknown code, a failed read and an unknown product have three different outcomes: a negative
 * index, index 0 and no choices.
 */
#include "trace/sensor_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/scripted_sensor.h"

namespace tarvik::trace {
namespace {

using testing::ScriptedBus;

class SensorSettingsTest : public ::testing::Test {
  protected:
    // A command interface of `product` that answers from these register values.
    std::unique_ptr<platform::HidInterface> Command(std::uint16_t product,
                                                    const std::map<int, int>& values) {
        // The registers start at zero, so an address that a case leaves out reads as 0. That is
        // why {0x20, 0xA0} alone still gives "1 G" and {0x35, 0x0E} alone still gives "10 Hz".
        auto registers = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[128]{});
        for (const auto& [address, value] : values) {
            registers[address] = static_cast<std::uint8_t>(value);
        }
        // Paths count up from "command1" in each test, as GoogleTest builds a new fixture for
        // each; a test can therefore find its interface by that name.
        const std::string path = "command" + std::to_string(++count_);
        bus_.Add(testing::CommandInterface(path, u"S", product, registers));
        return bus_.Open(path, platform::OpenMode::ReadWrite).handle;
    }

    ScriptedBus bus_;
    int count_ = 0;
};

// A negative index means that no entry is chosen; it must not be used to index the span.
std::string_view At(std::span<const std::string_view> texts, int index) {
    return index < 0 ? std::string_view("(none)") : texts[static_cast<std::size_t>(index)];
}

TEST_F(SensorSettingsTest, TheRegistersChooseTheEntriesAndCodesWithoutOneChooseNone) {
    struct Case {
        std::uint16_t product;
        std::map<int, int> registers;
        std::string_view range;
        std::string_view bandwidth;
    };
    // The TRKPRIM cases take the range from 0x35 and the bandwidth from 0x20, so one can be
    // unknown while the other is found. The TRKBAS cases get both from 0x14.
    const Case cases[] = {
        {PRODUCT_ID_TRKPRIM, {{0x35, 0x06}, {0x20, 0x49}}, "3 G", "150 Hz"},
        {PRODUCT_ID_TRKPRIM, {{0x35, 0xFD}, {0x20, 0x9F}}, "16 G", "Band-pass"},
        {PRODUCT_ID_TRKPRIM, {{0x20, 0xA0}}, "1 G", "(none)"},
        {PRODUCT_ID_TRKPRIM, {{0x35, 0x0E}}, "(none)", "10 Hz"},
        {PRODUCT_ID_TRKBAS, {{0x14, 0x12}}, "8 G", "100 Hz"},
        {PRODUCT_ID_TRKBAS, {{0x14, 0x1F}}, "(none)", "(none)"},
        {PRODUCT_ID_TRKBAS, {{0x14, 0xE0}}, "2 G", "25 Hz"},
    };
    for (const Case& c : cases) {
        const auto choices = ReadSettingChoices(Command(c.product, c.registers).get(), c.product);
        ASSERT_TRUE(choices.has_value());
        EXPECT_EQ(At(choices->ranges, choices->rangeIndex), c.range) << c.range;
        EXPECT_EQ(At(choices->bandwidths, choices->bandwidthIndex), c.bandwidth) << c.bandwidth;
    }
}

TEST_F(SensorSettingsTest, AFailedReadCountsAsTheFirstEntry) {
    std::unique_ptr<platform::HidInterface> silent = Command(PRODUCT_ID_TRKBAS, {{0x14, 0x12}});
    // Set after the interface is open, so that the register read fails and not the opening. The
    // register holds 0x12, a valid code, yet both indexes must come out as 0.
    bus_.Interface("command1").failRead = true;
    const auto choices = ReadSettingChoices(silent.get(), PRODUCT_ID_TRKBAS);
    ASSERT_TRUE(choices.has_value());
    EXPECT_EQ(choices->rangeIndex, 0);
    EXPECT_EQ(choices->bandwidthIndex, 0);
}

TEST_F(SensorSettingsTest, AnotherProductGivesNoChoicesAndSendsNothing) {
    const std::uint16_t other = 0x00AB;
    std::unique_ptr<platform::HidInterface> command = Command(other, {});
    // Drops what was recorded while the interface was added and opened, so the check below sees
    // the traffic of ReadSettingChoices alone.
    bus_.ClearEvents();
    EXPECT_FALSE(ReadSettingChoices(command.get(), other).has_value());
    EXPECT_TRUE(bus_.Exchanges().empty());
}

}  // namespace
}  // namespace tarvik::trace
