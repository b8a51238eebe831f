/*
 * Drives the listing and opening of sensors against a scripted bus that is walked in the order its
 * interfaces were added. EnumerateSensors reduces the interfaces to one list entry per serial.
 * OpenSensor puts the interfaces of one serial and product into the four slots of a
 * DeviceConnection, in walk order or by output report length. The bus records events and counts
 * open handles, which lets the tests check what was closed as well as what was found.
 */
#include "sensor/discovery.h"

#include <gtest/gtest.h>

#include "sensor/identifiers.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_sensor.h"

namespace tarvik {
namespace {

using testing::BusEvent;
using testing::CommandInterface;
using testing::ScriptedBus;
using testing::ScriptedInterface;
using testing::StreamInterface;

// Unused list entries have an empty serial, so the empty ones at the end are trimmed. An empty one
// between two sensors is kept and would fail the comparison.
std::vector<std::u16string> Serials(const SensorList& list) {
    std::vector<std::u16string> serials;
    for (const SensorListEntry& e : list) {
        serials.push_back(e.serial);
    }
    while (!serials.empty() && serials.back().empty()) {
        serials.pop_back();
    }
    return serials;
}

TEST(EnumerateSensorsTest, ListsEachSerialOnceInWalkOrder) {
    // The interfaces of A and B are interleaved, so duplicates have to be found across the whole
    // list and not just against the previous entry. The result is 2, the number of serials, not 4.
    ScriptedBus bus;
    bus.Add(StreamInterface("a0", u"A"));
    bus.Add(CommandInterface("b0", u"B"));
    bus.Add(CommandInterface("a1", u"A"));
    bus.Add(StreamInterface("b1", u"B"));
    SensorList list;
    EXPECT_EQ(EnumerateSensors(bus, ModelFilter::TrkPrimOnly, list), 2);
    EXPECT_EQ(Serials(list), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(list[0].product, PRODUCT_ID_TRKPRIM);
    EXPECT_EQ(bus.OpenHandles(), 0) << "query handles are closed";
}

TEST(EnumerateSensorsTest, FiltersByVendorAndModel) {
    ScriptedBus bus;
    bus.Add(CommandInterface("bas", u"BAS", PRODUCT_ID_TRKBAS));
    bus.Add(CommandInterface("prim", u"PRIM"));
    // It differs from a wanted sensor by its vendor alone. AnyProduct widens the product, not the
    // vendor, so it is left out of both lists.
    ScriptedInterface foreign = CommandInterface("foreign", u"F");
    foreign.attributes->vendorId = static_cast<std::uint16_t>(SENSOR_VENDOR_ID + 1);
    bus.Add(foreign);

    SensorList primOnly;
    EnumerateSensors(bus, ModelFilter::TrkPrimOnly, primOnly);
    EXPECT_EQ(Serials(primOnly), (std::vector<std::u16string>{u"PRIM"}));

    SensorList any;
    EnumerateSensors(bus, ModelFilter::AnyProduct, any);
    EXPECT_EQ(Serials(any), (std::vector<std::u16string>{u"BAS", u"PRIM"}));
    EXPECT_EQ(any[0].product, PRODUCT_ID_TRKBAS);
}

TEST(EnumerateSensorsTest, SkipsInterfacesThatCannotBeQueriedAndEmptySerials) {
    ScriptedBus bus;
    // The interfaces that cannot be queried come first in the walk, so the later serials are
    // listed only if a failure skips one interface and does not end the walk.
    ScriptedInterface unopenable = CommandInterface("x", u"X");
    unopenable.refuseQueryOpen = platform::OpenFailure{};
    ScriptedInterface noAttributes = CommandInterface("y", u"Y");
    noAttributes.attributes.reset();
    bus.Add(unopenable);
    bus.Add(noAttributes);
    bus.Add(CommandInterface("empty", u""));
    // A serial is cut to 16 characters, which drops "XYZ".
    bus.Add(CommandInterface("long", u"0123456789abcdefXYZ"));
    // The explicit length 7 carries the embedded NUL into the string; without it the constructor
    // would stop at "N1" by itself. The listing must do that cut.
    bus.Add(CommandInterface("nul", std::u16string(u"N1\0junk", 7)));
    SensorList list;
    EnumerateSensors(bus, ModelFilter::AnyProduct, list);
    EXPECT_EQ(Serials(list), (std::vector<std::u16string>{u"0123456789abcdef", u"N1"}));
}

TEST(EnumerateSensorsTest, NoSensorLeavesTheListEmptyAndAThirtyThirdIsNotListed) {
    ScriptedBus empty;
    SensorList list;
    EXPECT_EQ(EnumerateSensors(empty, ModelFilter::AnyProduct, list), 0);
    EXPECT_TRUE(Serials(list).empty());

    ScriptedBus many;
    // The names run from s0 to s32. The list holds 32, so s31 is the last entry and s32 is neither
    // listed nor counted.
    for (int i = 0; i < 33; ++i) {
        const std::string name = "s" + std::to_string(i);
        many.Add(CommandInterface(name, std::u16string(name.begin(), name.end())));
    }
    EXPECT_EQ(EnumerateSensors(many, ModelFilter::AnyProduct, list), 32);
    EXPECT_EQ(list[31].serial, u"s31");
}

// connection_ is declared after bus_ and so is destroyed first, which closes its handles while the
// bus still exists.
class OpenSensorTest : public ::testing::Test {
  protected:
    ScriptedBus bus_;
    DeviceConnection connection_;

    // An empty slot shows as "-", so a comparison covers the position of each handle and not just
    // the set of open ones.
    std::vector<std::string> SlotPaths() const {
        std::vector<std::string> paths;
        for (const auto& slot : connection_.handles) {
            paths.push_back(slot ? slot->Path() : "-");
        }
        return paths;
    }
};

TEST_F(OpenSensorTest, EnumerationOrderFillsSlotsInWalkOrderAndKeepsTheLastCaps) {
    bus_.Add(StreamInterface("a-stream", u"A"));
    bus_.Add(CommandInterface("b-cmd", u"B"));
    bus_.Add(CommandInterface("a-cmd", u"A"));
    OpenSensor(bus_, connection_, u"A", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder);
    EXPECT_EQ(SlotPaths(), (std::vector<std::string>{"a-stream", "a-cmd", "-", "-"}));
    // The length 9 belongs to a-cmd, the last match opened; the capabilities of the stream opened
    // before it are overwritten.
    EXPECT_EQ(connection_.caps.outputReportByteLength, 9);
    EXPECT_EQ(bus_.OpenHandles(), 2);
}

TEST_F(OpenSensorTest, AFifthMatchingInterfaceIsNotOpened) {
    for (int i = 0; i < 5; ++i) {
        bus_.Add(CommandInterface("a" + std::to_string(i), u"A"));
    }
    OpenSensor(bus_, connection_, u"A", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder);
    EXPECT_EQ(SlotPaths(), (std::vector<std::string>{"a0", "a1", "a2", "a3"}));
    // Four open handles show that the fifth match is not held open without a slot.
    EXPECT_EQ(bus_.OpenHandles(), 4);
}

TEST_F(OpenSensorTest, ByOutputLengthPlacesTheStreamInSlotZeroEvenWhenVisitedSecond) {
    bus_.Add(CommandInterface("a-cmd", u"A"));
    bus_.Add(StreamInterface("a-stream", u"A"));
    ScriptedInterface odd = CommandInterface("a-odd", u"A");
    // The serial matches, but a length of 64 belongs to neither the stream nor the command slot,
    // so this placement leaves the interface out.
    odd.caps->outputReportByteLength = 64;
    bus_.Add(odd);
    OpenSensor(bus_, connection_, u"A", PRODUCT_ID_TRKPRIM, Placement::ByOutputReportLength);
    EXPECT_EQ(SlotPaths(), (std::vector<std::string>{"a-stream", "a-cmd", "-", "-"}));
}

TEST_F(OpenSensorTest, UnmatchedSerialOrEmptySerialKeepsTheEarlierConnection) {
    bus_.Add(StreamInterface("a-stream", u"A"));
    bus_.Add(CommandInterface("a-cmd", u"A"));
    bus_.Add(CommandInterface("empty-cmd", u""));
    OpenSensor(bus_, connection_, u"A", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder);
    // Clears the record of the first open, so the next check sees only what the call with an empty
    // serial does.
    bus_.ClearEvents();

    // The bus has an interface whose serial is empty and would compare equal. The call must
    // therefore return before the walk, not rely on finding no match.
    OpenSensor(bus_, connection_, u"", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder);
    EXPECT_TRUE(bus_.Events().empty()) << "an empty serial walks nothing";
    OpenSensor(bus_, connection_, u"gone", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder);
    // The serial is right and the product wrong; both have to match before a slot is touched.
    OpenSensor(bus_, connection_, u"A", PRODUCT_ID_TRKBAS, Placement::EnumerationOrder);
    EXPECT_EQ(SlotPaths(), (std::vector<std::string>{"a-stream", "a-cmd", "-", "-"}));
    EXPECT_EQ(bus_.OpenHandles(), 2);
}

TEST_F(OpenSensorTest, ReplacedHandlesAreClosedAndAFailedOpenLeavesAFailingHandle) {
    bus_.Add(StreamInterface("a-stream", u"A"));
    bus_.Add(CommandInterface("a-cmd", u"A"));
    ScriptedInterface b = CommandInterface("b-cmd", u"B");
    b.refuseExchangeOpen = platform::OpenFailure{};
    bus_.Add(b);
    OpenSensor(bus_, connection_, u"A", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder);
    // B has a single interface, so only slot 0 is replaced. Slot 1 keeps the handle of A, because
    // slots without a new match are not emptied.
    OpenSensor(bus_, connection_, u"B", PRODUCT_ID_TRKPRIM, Placement::EnumerationOrder);

    EXPECT_EQ(SlotPaths(), (std::vector<std::string>{"b-cmd", "a-cmd", "-", "-"}));
    EXPECT_EQ(bus_.OpenHandles(), 1) << "the replaced stream handle is closed";
    // A refused open still fills its slot with a handle that has a path but fails each exchange:
    // Write gives false and Read gives -1. Callers see a failed transfer, not an empty slot.
    EXPECT_FALSE(connection_.handles[0]->Write(std::vector<std::uint8_t>(9, 0)));
    EXPECT_EQ(connection_.handles[0]->Read({}, platform::kReadTimeout), -1);

    connection_ = DeviceConnection{};
    EXPECT_EQ(bus_.OpenHandles(), 0);
}

TEST_F(OpenSensorTest, TheFirstRefusedOpenIsReturnedAndTheSlotsAreFilledAsEver) {
    const platform::OpenFailure busy{platform::OpenFailure::Kind::Busy, "Device or resource busy"};
    const platform::OpenFailure denied{platform::OpenFailure::Kind::PermissionDenied,
                                       "Permission denied"};
    // The two interfaces refuse for different reasons, so the returned failure tells which one was
    // met first. The command is added first, and busy is expected even where the stream takes slot
    // 0.
    ScriptedInterface command = CommandInterface("a-cmd", u"A");
    command.refuseExchangeOpen = busy;
    ScriptedInterface stream = StreamInterface("a-stream", u"A");
    stream.refuseExchangeOpen = denied;
    bus_.Add(command);
    bus_.Add(stream);
    bus_.Add(StreamInterface("b-stream", u"B"));
    bus_.Add(CommandInterface("b-cmd", u"B"));

    const struct {
        Placement placement;
        std::vector<std::string> slots;
    } cases[] = {
        {Placement::EnumerationOrder, {"a-cmd", "a-stream", "-", "-"}},
        {Placement::ByOutputReportLength, {"a-stream", "a-cmd", "-", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.placement));
        // Drops the handles of B left by the previous round, so that the count of open handles
        // below starts from 0.
        connection_ = DeviceConnection{};
        EXPECT_EQ(OpenSensor(bus_, connection_, u"A", PRODUCT_ID_TRKPRIM, c.placement), busy)
            << "the interface visited first";
        EXPECT_EQ(SlotPaths(), c.slots);
        EXPECT_FALSE(connection_.Command()->Write(std::vector<std::uint8_t>(9, 0)));
        EXPECT_EQ(bus_.OpenHandles(), 0);

        // Opening B replaces both failing handles, and nullopt reports that no open was refused.
        EXPECT_EQ(OpenSensor(bus_, connection_, u"B", PRODUCT_ID_TRKPRIM, c.placement),
                  std::nullopt);
        EXPECT_EQ(bus_.OpenHandles(), 2);
    }

    // One refused interface among good ones is still reported.
    bus_.Interface("a-cmd").refuseExchangeOpen.reset();
    connection_ = DeviceConnection{};
    EXPECT_EQ(
        OpenSensor(bus_, connection_, u"A", PRODUCT_ID_TRKPRIM, Placement::ByOutputReportLength),
        denied);
    EXPECT_TRUE(connection_.Command()->Write(std::vector<std::uint8_t>(9, 0)));
}

}  // namespace
}  // namespace tarvik
