#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device_services.h"
#include "sensor/sensor_records.h"

// Finding the attached sensors and opening one of them by serial number.
namespace tarvik {

struct SensorListEntry {
    std::u16string serial;  // empty = free entry
    std::uint16_t product = 0;
};

// Used entries come first, without gaps, duplicates or empty serials.
using SensorList = std::array<SensorListEntry, 32>;

enum class ModelFilter { TrkPrimOnly, AnyProduct };

enum class Placement {
    EnumerationOrder,      // matching interfaces fill slots 0, 1, 2, 3 in walk order
    ByOutputReportLength,  // no output report -> slot 0, a 9-byte one -> slot 1
};

// The open interfaces of the selected sensor. A slot without a handle is null; a slot whose
// open failed holds a handle on which every operation fails. The connection owns its handles:
// replacing or dropping one closes it.
struct DeviceConnection {
    static constexpr std::size_t kSlotCount = 4;
    static constexpr std::size_t kStreamSlot = 0;
    static constexpr std::size_t kCommandSlot = 1;

    // The slots, by the indices above.
    std::array<std::unique_ptr<platform::HidInterface>, kSlotCount> handles;
    platform::HidCaps caps;  // of the last interface opened in enumeration order

    platform::HidInterface* Stream() const { return handles[kStreamSlot].get(); }
    platform::HidInterface* Command() const { return handles[kCommandSlot].get(); }
};

// Adds the present sensors of the vendor to the caller's cleared list; returns how many.
int EnumerateSensors(platform::DeviceServices& services, ModelFilter filter, SensorList& list);

// Opens every interface of the sensor with that serial and product into the connection's
// slots. Slots that no matching interface reaches keep their handles; an empty serial opens
// nothing. A failed open still fills its slot, with a handle on which everything fails; the
// first such failure of the call is returned, none when every open worked.
std::optional<platform::OpenFailure> OpenSensor(platform::DeviceServices& services,
                                                DeviceConnection& connection,
                                                std::u16string_view serial, std::uint16_t product,
                                                Placement placement);

}  // namespace tarvik
