#include "sensor/discovery.h"

#include <algorithm>
#include <optional>

#include "platform/invalid_interface.h"
#include "sensor/identifiers_in_force.h"

namespace tarvik {

using platform::DeviceServices;
using platform::HidInterface;
using platform::OpenFailure;

namespace {

constexpr std::uint16_t kCommandOutputLength = 9;

// Visits every present interface that can be opened for querying and whose attributes can
// be read; the query handle is closed after each step.
template <typename Step>
void WalkInterfaces(DeviceServices& services, Step step) {
    for (const std::string& path : services.ListInterfaces()) {
        std::unique_ptr<HidInterface> query = services.Open(path, platform::OpenMode::Query).handle;
        if (!query) {
            continue;
        }
        const std::optional<platform::HidAttributes> attributes = query->Attributes();
        if (!attributes) {
            continue;
        }
        step(path, *attributes, *query);
    }
}

// A handle for report exchange; one on which everything fails when the open fails, whose
// reason goes into `firstFailure` unless an earlier one is there.
std::unique_ptr<HidInterface> OpenForExchange(DeviceServices& services, const std::string& path,
                                              std::optional<OpenFailure>& firstFailure) {
    platform::OpenResult opened = services.Open(path, platform::OpenMode::ReadWrite);
    if (!opened.handle) {
        if (!firstFailure) {
            firstFailure = std::move(opened.failure);
        }
        return std::make_unique<platform::InvalidInterface>(path);
    }
    return std::move(opened.handle);
}

// The serial number of an interface opened for querying, up to its first NUL and at most
// 16 code units; empty when it cannot be read.
std::u16string ReadSensorSerial(HidInterface& handle) {
    std::u16string serial = handle.Serial();
    const std::size_t end = std::min(serial.find(u'\0'), kMaxSerialLength);
    if (end < serial.size()) {
        serial.resize(end);
    }
    return serial;
}

}  // namespace

int EnumerateSensors(DeviceServices& services, ModelFilter filter, SensorList& list) {
    int added = 0;
    WalkInterfaces(services, [&](const std::string&, const platform::HidAttributes& attributes,
                                 HidInterface& query) {
        const SensorIdentifiers& identifiers = IdentifiersInForce();
        if (attributes.vendorId != identifiers.vendor ||
            (filter == ModelFilter::TrkPrimOnly && attributes.productId != identifiers.trkprim)) {
            return;
        }
        std::u16string serial = ReadSensorSerial(query);
        if (serial.empty()) {
            return;
        }
        const auto listed = [&](const SensorListEntry& e) { return e.serial == serial; };
        if (std::any_of(list.begin(), list.end(), listed)) {
            return;
        }
        const auto free = std::find_if(list.begin(), list.end(),
                                       [](const SensorListEntry& e) { return e.serial.empty(); });
        if (free == list.end()) {
            return;
        }
        free->serial = std::move(serial);
        free->product = attributes.productId;
        ++added;
    });
    return added;
}

std::optional<OpenFailure> OpenSensor(DeviceServices& services, DeviceConnection& connection,
                                      std::u16string_view serial, std::uint16_t product,
                                      Placement placement) {
    std::optional<OpenFailure> firstFailure;
    if (serial.empty()) {
        return firstFailure;
    }
    std::size_t nextSlot = 0;
    WalkInterfaces(services, [&](const std::string& path, const platform::HidAttributes& attributes,
                                 HidInterface& query) {
        if (attributes.vendorId != IdentifiersInForce().vendor || attributes.productId != product ||
            ReadSensorSerial(query) != serial) {
            return;
        }
        const std::optional<platform::HidCaps> caps = query.Caps();
        if (placement == Placement::EnumerationOrder) {
            if (nextSlot >= DeviceConnection::kSlotCount) {
                return;
            }
            connection.caps = caps.value_or(platform::HidCaps{});
            connection.handles[nextSlot++] = OpenForExchange(services, path, firstFailure);
            return;
        }
        // The sensor shows no interface of another output length: such a one is not placed.
        if (!caps) {
            return;
        }
        if (caps->outputReportByteLength == 0) {
            connection.handles[DeviceConnection::kStreamSlot] =
                OpenForExchange(services, path, firstFailure);
        } else if (caps->outputReportByteLength == kCommandOutputLength) {
            connection.handles[DeviceConnection::kCommandSlot] =
                OpenForExchange(services, path, firstFailure);
        }
    });
    return firstFailure;
}

}  // namespace tarvik
