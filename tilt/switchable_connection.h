#pragma once

#include <mutex>
#include <optional>
#include <string_view>

#include "sensor/discovery.h"
#include "sensor/protocol.h"

namespace tarvik::tilt {

// The selected sensor's interfaces, which the UI thread may switch to another sensor while the
// tick thread exchanges reports through them. Every exchange and every switch holds one mutex,
// so a selection never interleaves its reports with a tick's on a handle, and a replaced handle
// is closed only when no exchange can be using it.
class SwitchableConnection {
  public:
    // Opens every interface of the TRKPRIM sensor with that serial in enumeration order, puts
    // the new handles in place of the old ones (closing those) and sends the mode report through
    // the command interface. A serial that is not found keeps the interfaces as they were; the
    // mode report still goes to the command interface held. Its result is not looked at.
    // Returns why the first interface that failed to open did, as OpenSensor does.
    std::optional<platform::OpenFailure> Select(platform::DeviceServices& services,
                                                std::u16string_view serial);

    // True when a command interface was opened, even one whose exchanges fail.
    bool HasCommandInterface() const;

    // As SendModeReport and ReadAcceleration on the command interface: true on success.
    [[nodiscard]] bool SendModeReport(std::uint8_t mode);
    [[nodiscard]] bool ReadAcceleration(AccelSample& sample);

  private:
    mutable std::mutex mutex_;
    DeviceConnection connection_;  // guarded by mutex_
};

}  // namespace tarvik::tilt
