#pragma once

#include <memory>
#include <string>

#include "platform/hidapi/interface_change_monitor.h"

struct udev;
struct udev_monitor;

namespace tarvik::platform {

// Listens to udev's events (not the kernel's raw ones, so a device node and its permissions
// exist by the time we hear of it) for one subsystem.
class UdevMonitor final : public InterfaceChangeMonitor {
  public:
    // Null when no monitor can be made (no udev, no netlink socket).
    static std::unique_ptr<UdevMonitor> Create(const std::string& subsystem);

    ~UdevMonitor() override;
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    int Fd() const override;
    bool ConsumeAddOrRemove() override;

  private:
    UdevMonitor(udev* context, udev_monitor* monitor);

    udev* context_;
    udev_monitor* monitor_;
};

}  // namespace tarvik::platform
