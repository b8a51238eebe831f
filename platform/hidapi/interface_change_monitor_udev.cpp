#include "platform/hidapi/interface_change_monitor.h"
#include "platform/hidapi/udev_monitor.h"

namespace tarvik::platform {

// udev tells of every hidraw node that comes or goes: nothing to poll.
std::unique_ptr<InterfaceChangeMonitor> CreateInterfaceChangeMonitor(
    system::PresencePoller::Lister /*listInterfaces*/) {
    return UdevMonitor::Create("hidraw");
}

}  // namespace tarvik::platform
