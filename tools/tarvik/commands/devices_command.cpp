/*
 * Examines each listed HID interface, prints one line with a verdict for each, and ends with the
 * identifiers in force. It works in two passes, because the verdict on an interface depends on
 * whether its sibling was seen: the first pass runs Look and sums up the interfaces of a sensor
 * under its product and serial, the second prints. The exit status is success as soon as one
 * sensor has both interfaces and all of its probes opened.
 */
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "sensor/identifiers_in_force.h"
#include "sensor/sensor_model.h"
#include "system/printable_text.h"
#include "system/utf8_text.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/sensor_lookup.h"

// What is on the bus and why an interface is or is not a usable sensor: the first place a user
// whose sensor is not listed looks.
namespace tarvik::cli {

namespace {

// One listed HID interface as the devices command sees it.
struct SeenInterface {
    std::string path;
    std::optional<platform::HidAttributes> attributes;  // none: it could not be queried
    // Set only when the query open failed. Attributes can be missing without it, when the open
    // worked but gave none.
    std::optional<platform::OpenFailure> queryFailure;
    std::u16string serial;
    bool hasOutputReport = false;  // the command interface has one, the stream interface none
    platform::InterfaceDescription description;
    std::optional<SensorModel> model;                      // set for our sensors only
    // Empty after a successful probe and also when no probe was made, so it tells something only
    // where model is set.
    std::optional<platform::OpenFailure> exchangeFailure;  // probed for our sensors only
};

// Interfaces of one sensor share its product and serial.
using SensorKey = std::tuple<std::uint16_t, std::u16string>;

// What is known of one sensor over all its interfaces. allOpen starts true, and one failed probe
// turns it false for good.
struct SensorInterfaces {
    bool stream = false;
    bool command = false;
    bool allOpen = true;
};

// Fills in as much as the interface lets it: an early return leaves the later fields at their
// defaults, which Verdict relies on. The open for reading and writing is tried only where a model
// was found, so other devices are merely queried.
SeenInterface Look(platform::DeviceServices& services, const std::string& path) {
    SeenInterface seen;
    seen.path = path;
    seen.description = services.Describe(path);
    platform::OpenResult query = services.Open(path, platform::OpenMode::Query);
    if (!query.handle) {
        seen.queryFailure = query.failure;
        return seen;
    }
    seen.attributes = query.handle->Attributes();
    if (!seen.attributes) {
        return seen;
    }
    seen.serial = query.handle->Serial();
    const std::optional<platform::HidCaps> caps = query.handle->Caps();
    // Missing caps count as no output report, which files the interface under stream.
    seen.hasOutputReport = caps && caps->outputReportByteLength > 0;
    if (seen.attributes->vendorId == IdentifiersInForce().vendor) {
        seen.model = ModelOfProduct(seen.attributes->productId);
    }
    if (seen.model) {
        // Opened as a program opens it and closed at once: does the user have access?
        const platform::OpenResult probe = services.Open(path, platform::OpenMode::ReadWrite);
        seen.exchangeFailure =
            probe.handle ? std::nullopt : std::optional<platform::OpenFailure>(probe.failure);
    }
    return seen;
}

// An empty text becomes "-", so that no column of the tab-separated line is blank.
std::string Field(std::string_view text) {
    return text.empty() ? "-" : system::Printable(text);
}

std::string CannotBeOpened(const platform::OpenFailure& failure) {
    using Kind = platform::OpenFailure::Kind;
    switch (failure.kind) {
        case Kind::PermissionDenied:
            return "permission denied: the udev rule is missing or does not match (see 'tarvik "
                   "udev-rule')";
        case Kind::Busy:
            return "busy: another program holds it (" + failure.reason + ")";
        case Kind::NoSuchDevice:
            return "gone: it was unplugged";
        case Kind::Other:
            // Leaves the switch for the general answer below, where a kind without a case of its
            // own would also end.
            break;
    }
    return failure.reason.empty() ? "the system gave no reason" : system::Printable(failure.reason);
}

// The order of the checks matters, as each relies on those before it. `sensor` is null for an
// interface without a model or without a serial, and both have returned before it is dereferenced.
std::string Verdict(const SeenInterface& seen, const SensorInterfaces* sensor) {
    if (!seen.attributes) {
        return "cannot be queried: " +
               (seen.queryFailure ? CannotBeOpened(*seen.queryFailure) : "no attributes");
    }
    const SensorIdentifiers& identifiers = IdentifiersInForce();
    if (seen.attributes->vendorId != identifiers.vendor) {
        return "not a Tarvik sensor";
    }
    if (!seen.model) {
        return "not a Tarvik sensor: the vendor is the sensors', but the product is neither "
               "TRKPRIM (" +
               HexIdentifier(identifiers.trkprim) + ") nor TRKBAS (" +
               HexIdentifier(identifiers.trkbas) + ")";
    }
    const std::string model = ModelName(seen.attributes->productId) + " sensor";
    if (seen.serial.empty()) {
        return model + " without a serial number: not listed";
    }
    if (seen.exchangeFailure) {
        return model + ", cannot be opened: " + CannotBeOpened(*seen.exchangeFailure);
    }
    // The interface being judged has set one of the two flags itself, so just one can be missing:
    // with stream false and command true the text names the stream.
    if (!sensor->stream || !sensor->command) {
        return model + ", its " + (sensor->stream ? "command" : "stream") + " interface is missing";
    }
    // Speaks for this interface alone; a sibling that failed to open shows in its own line and,
    // through allOpen, in the exit status.
    return model + ", ready";
}

std::string Line(const SeenInterface& seen, const SensorInterfaces* sensor) {
    char ids[16] = "?";
    if (seen.attributes) {
        // Zero-padded hex: 0x00ab and 0x0c01 print as "00ab:0c01", nine characters and the
        // terminator. Without attributes the "?" stays.
        std::snprintf(ids, sizeof ids, "%04x:%04x", seen.attributes->vendorId,
                      seen.attributes->productId);
    }
    const std::optional<int> number = seen.description.interfaceNumber;
    return Field(seen.path) + '\t' + ids + '\t' + Field(system::Utf16ToUtf8(seen.serial)) +
           "\tinterface " + (number ? std::to_string(*number) : "?") + '\t' +
           Field(seen.description.manufacturer) + '\t' + Field(seen.description.product) + '\t' +
           Verdict(seen, sensor);
}

std::string IdentifiersLine() {
    const SensorIdentifiers& identifiers = IdentifiersInForce();
    // The origin is compared with that of a default-constructed ConfiguredIdentifiers, which
    // stands for the built-in values.
    const std::string& origin = OriginOfIdentifiersInForce();
    return "identifiers in force: vendor " + HexIdentifier(identifiers.vendor) + ", TRKPRIM " +
           HexIdentifier(identifiers.trkprim) + ", TRKBAS " + HexIdentifier(identifiers.trkbas) +
           (origin == ConfiguredIdentifiers{}.origin ? " (built in)"
                                                     : " (from " + system::Printable(origin) + ")");
}

}  // namespace

int DevicesCommand(platform::DeviceServices& services, const Console& console) {
    std::vector<SeenInterface> interfaces;
    std::map<SensorKey, SensorInterfaces> sensors;
    for (const std::string& path : services.ListInterfaces()) {
        SeenInterface seen = Look(services, path);
        // Sensors without a serial are kept out of the map, since two of the same product would
        // share a key and pass for one sensor.
        if (seen.model && !seen.serial.empty()) {
            SensorInterfaces& sensor = sensors[{seen.attributes->productId, seen.serial}];
            (seen.hasOutputReport ? sensor.command : sensor.stream) = true;
            sensor.allOpen = sensor.allOpen && !seen.exchangeFailure;
        }
        // The move comes last, because the key and the flags above are read from `seen`.
        interfaces.push_back(std::move(seen));
    }
    if (interfaces.empty()) {
        console.out << "no HID interface is present\n";
    }
    for (const SeenInterface& seen : interfaces) {
        const auto sensor =
            seen.model ? sensors.find({seen.attributes->productId, seen.serial}) : sensors.end();
        console.out << Line(seen, sensor != sensors.end() ? &sensor->second : nullptr) << '\n';
    }
    console.out << IdentifiersLine() << '\n' << std::flush;
    // With no sensor in the map the loop does nothing and the command fails, after its lines have
    // been printed.
    for (const auto& [key, sensor] : sensors) {
        if (sensor.stream && sensor.command && sensor.allOpen) {
            return kExitSuccess;
        }
    }
    return kExitFailure;
}

}  // namespace tarvik::cli
