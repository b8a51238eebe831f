#pragma once

#include <memory>
#include <string>

namespace tarvik::testing {

// Sends udev's own add and remove events for emulated hidraw nodes on the netlink group that
// udev monitors listen to, so a monitor in the same network namespace hears them as if the
// device manager had announced them. Run it in a private network namespace: the events reach
// every udev monitor of the namespace.
class UdevAnnouncer {
  public:
    // Null when no netlink socket can be made.
    static std::unique_ptr<UdevAnnouncer> Create();

    ~UdevAnnouncer();
    UdevAnnouncer(const UdevAnnouncer&) = delete;
    UdevAnnouncer& operator=(const UdevAnnouncer&) = delete;

    // `action` is "add" or "remove"; `devpath` the node's path below /sys. False when the event
    // could not be sent.
    bool Announce(const std::string& action, const std::string& devpath, int node);

  private:
    explicit UdevAnnouncer(int fd) : fd_(fd) {}

    int fd_;
    unsigned long long sequence_ = 0;
};

}  // namespace tarvik::testing
