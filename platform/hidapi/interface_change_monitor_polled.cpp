/*
 * Finds interface changes by handing the caller's lister to a poller with a one-second period; the
 * monitor only forwards that poller's descriptor and pending changes.
 */
#include "platform/hidapi/interface_change_monitor.h"

namespace tarvik::platform {

namespace {

// No change notification is wired here: hidapi's enumeration is polled.
class PolledInterfaceChanges final : public InterfaceChangeMonitor {
  public:
    explicit PolledInterfaceChanges(system::PresencePoller::Lister listInterfaces)
        : poller_(std::move(listInterfaces), std::chrono::seconds(1)) {}

    int Fd() const override { return poller_.Fd(); }
    bool ConsumeAddOrRemove() override { return poller_.Consume(); }

  private:
    // Keeps the lister, so whatever that captures must outlive this object; HidapiDeviceServices
    // resets its monitor before hid_exit.
    system::PresencePoller poller_;
};

}  // namespace

std::unique_ptr<InterfaceChangeMonitor> CreateInterfaceChangeMonitor(
    system::PresencePoller::Lister listInterfaces) {
    return std::make_unique<PolledInterfaceChanges>(std::move(listInterfaces));
}

}  // namespace tarvik::platform
