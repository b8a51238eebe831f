#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sensor/discovery.h"

// The sensors the sensor box lists: entry k of the box belongs to slot k of the table.
namespace tarvik::trace {

// One listed sensor, or the user's choice of one; product 0 and an empty serial mean none.
struct SensorIdentity {
    std::uint16_t product = 0;
    std::u16string serial;
    friend bool operator==(const SensorIdentity&, const SensorIdentity&) = default;
};

using DeviceTable = std::array<SensorIdentity, 32>;

struct SensorListing {
    DeviceTable table;  // filled from slot 0 on; the rest is empty
    // The box's texts, one per filled slot: "TRKPRIM: <serial>", "TRKBAS: <serial>", or for
    // another product of the vendor "0x00AB: <serial>".
    std::vector<std::u16string> entries;
};

// Lists every sensor of the enumeration, in its order.
SensorListing ListSensors(const SensorList& sensors);

// The entry that holds `chosen`; none when it is not listed or nothing was chosen.
std::optional<int> FindEntry(const SensorListing& listing, const SensorIdentity& chosen);

}  // namespace tarvik::trace
