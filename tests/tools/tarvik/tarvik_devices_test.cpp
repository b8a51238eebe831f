/*
 * Checks the listing that DevicesCommand prints for the interfaces on a bus, and the exit status
 * that goes with it. Each test fills a bus, scripted or simulated, runs the command into string
 * streams and compares the whole text, so tabs, row order and wording are all part of what is
 * tested. A row ends in a verdict on one interface, and the identifiers in force close the
 * listing. The status is success once at least one sensor is usable, even if others on the bus are
 * not.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "sim/simulated_bus.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_sensor.h"
#include "tools/tarvik/commands/commands.h"

namespace tarvik::cli {
namespace {

using platform::OpenFailure;
using testing::AddScriptedSensor;
using testing::ScriptedBus;
using testing::StreamInterface;

struct Outcome {
    int status;
    std::string out;
};

// The check that nothing reached the error stream sits here, so the tests that call this helper
// need not repeat it.
Outcome RunDevices(ScriptedBus& bus) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = DevicesCommand(bus, Console{out, err});
    EXPECT_EQ(err.str(), "");
    return {status, out.str()};
}

const std::string kIdentifiersLine =
    "identifiers in force: vendor 0x1209, TRKPRIM 0x0001, TRKBAS 0x0002 (built in)\n";

TEST(TarvikDevicesTest, TellsForEachInterfaceWhyItIsOrIsNotAUsableSensor) {
    ScriptedBus bus;
    // The vendor is replaced so that this row gets the short verdict. The interface "other:stream"
    // keeps the sensors' vendor 0x1209 with product 0x0077 and gets the long one, which names both
    // known products.
    testing::ScriptedInterface keyboard = StreamInterface("kbd", u"", 0xC31C);
    keyboard.attributes->vendorId = 0x046D;
    bus.Add(keyboard);
    AddScriptedSensor(bus, "ok", u"OK");
    AddScriptedSensor(bus, "locked", u"LOCKED",
                      OpenFailure{OpenFailure::Kind::PermissionDenied, "Permission denied"});
    AddScriptedSensor(bus, "held", u"HELD",
                      OpenFailure{OpenFailure::Kind::Busy, "Device or resource busy"});
    AddScriptedSensor(bus, "odd", u"ODD", OpenFailure{OpenFailure::Kind::Other, "I/O error"});
    // Only the stream half is added, whereas AddScriptedSensor yields a stream and a command row.
    // That is what leads to the verdict about the missing command interface.
    bus.Add(StreamInterface("half:stream", u"HALF", PRODUCT_ID_TRKBAS));
    bus.Add(StreamInterface("other:stream", u"OTHER", 0x0077));

    const Outcome outcome = RunDevices(bus);
    EXPECT_EQ(outcome.status, kExitSuccess);
    // The three kinds of failure are worded differently: a denied permission gives advice in place
    // of the system's text, busy puts that text in parentheses, and any other failure shows it
    // alone.
    const std::string permission =
        "TRKPRIM sensor, cannot be opened: permission denied: the udev rule is missing or does "
        "not match (see 'tarvik udev-rule')\n";
    const std::string busy =
        "TRKPRIM sensor, cannot be opened: busy: another program holds it (Device or resource "
        "busy)\n";
    EXPECT_EQ(outcome.out,
              "kbd\t046d:c31c\t-\tinterface ?\t-\t-\tnot a Tarvik sensor\n"
              "ok:stream\t1209:0001\tOK\tinterface ?\t-\t-\tTRKPRIM sensor, ready\n"
              "ok:command\t1209:0001\tOK\tinterface ?\t-\t-\tTRKPRIM sensor, ready\n"
              "locked:stream\t1209:0001\tLOCKED\tinterface ?\t-\t-\t" +
                  permission + "locked:command\t1209:0001\tLOCKED\tinterface ?\t-\t-\t" +
                  permission + "held:stream\t1209:0001\tHELD\tinterface ?\t-\t-\t" + busy +
                  "held:command\t1209:0001\tHELD\tinterface ?\t-\t-\t" + busy +
                  "odd:stream\t1209:0001\tODD\tinterface ?\t-\t-\tTRKPRIM sensor, cannot be "
                  "opened: I/O error\n"
                  "odd:command\t1209:0001\tODD\tinterface ?\t-\t-\tTRKPRIM sensor, cannot be "
                  "opened: I/O error\n"
                  "half:stream\t1209:0002\tHALF\tinterface ?\t-\t-\tTRKBAS sensor, its command "
                  "interface is missing\n"
                  "other:stream\t1209:0077\tOTHER\tinterface ?\t-\t-\tnot a Tarvik sensor: the "
                  "vendor is the sensors', but the product is neither TRKPRIM (0x0001) nor "
                  "TRKBAS (0x0002)\n" +
                  kIdentifiersLine);
}

TEST(TarvikDevicesTest, FailsWhenNoSensorIsUsable) {
    ScriptedBus empty;
    EXPECT_EQ(RunDevices(empty).out, "no HID interface is present\n" + kIdentifiersLine);
    EXPECT_EQ(RunDevices(empty).status, kExitFailure);

    // Neither a sensor that cannot be opened nor one without its command interface counts as
    // usable, so rows are listed but the status is still failure.
    ScriptedBus locked;
    AddScriptedSensor(locked, "locked", u"L",
                      OpenFailure{OpenFailure::Kind::PermissionDenied, "Permission denied"});
    locked.Add(StreamInterface("half:stream", u"H"));
    EXPECT_EQ(RunDevices(locked).status, kExitFailure);
}

TEST(TarvikDevicesTest, ShowsSimulatedSensorsWithTheirStringsAndInterfaceNumbers) {
    sim::SimulatedSensorSetup sensor;
    sensor.serial = u"P1";
    // Rows follow the order of the bus and not the interface numbers, so interface 1 is expected
    // above interface 0.
    sensor.commandInterfaceFirst = true;
    sim::SimulationScenario scenario;
    scenario.sensors.push_back(sensor);
    sim::SimulatedBus bus(scenario);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DevicesCommand(bus, Console{out, err}), kExitSuccess);
    EXPECT_EQ(out.str(),
              "sim:0:command\t1209:0001\tP1\tinterface 1\tTarvik (simulated)\tSimulated "
              "sensor\tTRKPRIM sensor, ready\n"
              "sim:0:stream\t1209:0001\tP1\tinterface 0\tTarvik (simulated)\tSimulated "
              "sensor\tTRKPRIM sensor, ready\n" +
                  kIdentifiersLine);
}

}  // namespace
}  // namespace tarvik::cli
