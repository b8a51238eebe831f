#pragma once

#include <memory>

#include "system/presence_poller.h"

namespace tarvik::platform {

// Tells when HID interfaces were added or removed.
class InterfaceChangeMonitor {
  public:
    virtual ~InterfaceChangeMonitor() = default;

    // Readable when changes are pending; owned by the monitor.
    virtual int Fd() const = 0;
    // Takes every pending change without waiting; true when an interface was added or removed.
    virtual bool ConsumeAddOrRemove() = 0;
};

// The system's own notification where it has one; elsewhere `listInterfaces` is polled about
// once a second. Null when no monitor can be made.
std::unique_ptr<InterfaceChangeMonitor> CreateInterfaceChangeMonitor(
    system::PresencePoller::Lister listInterfaces);

}  // namespace tarvik::platform
