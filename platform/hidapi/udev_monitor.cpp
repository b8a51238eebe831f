/*
 * Wraps a libudev monitor for one subsystem behind a descriptor that an event loop can wait on.
 * Create sets up the context, the monitor, its filter and non-blocking mode, and releases what it
 * has made if a step fails. From then on, ConsumeAddOrRemove empties the queue and tells whether a
 * device came or went.
 */
#include "platform/hidapi/udev_monitor.h"

#include <fcntl.h>
#include <libudev.h>

#include <string_view>

namespace tarvik::platform {

namespace {

// Draining must never wait on the thread that runs the event loop.
bool MakeNonBlocking(int fd) {
    if (fd < 0) {
        return false;
    }
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

std::unique_ptr<UdevMonitor> UdevMonitor::Create(const std::string& subsystem) {
    udev* context = udev_new();
    if (context == nullptr) {
        return nullptr;
    }
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (monitor == nullptr) {
        udev_unref(context);
        return nullptr;
    }
    // The filter goes in before receiving is enabled, so events of other subsystems do not get
    // queued in between.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, subsystem.c_str(), nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0 ||
        !MakeNonBlocking(udev_monitor_get_fd(monitor))) {
        udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::unique_ptr<UdevMonitor>(new UdevMonitor(context, monitor));
}

UdevMonitor::UdevMonitor(udev* context, udev_monitor* monitor)
    : context_(context), monitor_(monitor) {}

UdevMonitor::~UdevMonitor() {
    udev_monitor_unref(monitor_);
    udev_unref(context_);
}

int UdevMonitor::Fd() const {
    return udev_monitor_get_fd(monitor_);
}

bool UdevMonitor::ConsumeAddOrRemove() {
    bool changed = false;
    // Goes on after a match, because events left in the queue would keep the descriptor readable.
    // Non-blocking mode is what ends the loop once the queue is empty.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        if (action != nullptr) {
            const std::string_view name(action);
            // Other actions, such as "change", are drained without counting.
            changed = changed || name == "add" || name == "remove";
        }
        udev_device_unref(device);
    }
    return changed;
}

}  // namespace tarvik::platform
