#pragma once

#include <memory>
#include <string>

struct udev;
struct udev_monitor;

namespace tarvik::platform {

// Listens to udev's events (not the kernel's raw ones, so a device node and its permissions
// exist by the time we hear of it) for one subsystem.
class UdevMonitor {
  public:
    // Null when no monitor can be made (no udev, no netlink socket).
    static std::unique_ptr<UdevMonitor> Create(const std::string& subsystem);

    ~UdevMonitor();
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    // Readable when events are pending; owned by the monitor.
    int Fd() const;
    // Reads every pending event without waiting; true when a device was added or removed.
    bool ConsumeAddOrRemove();

  private:
    UdevMonitor(udev* context, udev_monitor* monitor);

    udev* context_;
    udev_monitor* monitor_;
};

}  // namespace tarvik::platform
