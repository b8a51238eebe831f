#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_services.h"
#include "platform/hidapi/interface_order.h"
#include "platform/hidapi/udev_monitor.h"

namespace tarvik::platform {

// The system's HID interfaces through hidapi's hidraw backend, with udev telling when
// interfaces come and go.
//
// A query open does not open the device node: attributes and serial come from the
// enumeration, report lengths from the interface's report descriptor in sysfs, so sensors are
// listed even where their nodes are not accessible to the user. A read-write open opens the
// node and, when that fails, tells why (permission denied without the udev rule); reads give
// byte 0 as the report ID also for interfaces without numbered reports. Since hidraw delivers
// answers asynchronously, a flush after writes whose answers were not read first waits a
// little for those answers, so that they cannot pass for the answer of a later command.
//
// hidapi is not thread-safe. Listing and opening are serialised here; a handle is used by one
// thread at a time and must not be destroyed while a read on it is in progress (stop the
// thread that reads first). hidapi is initialised by the constructor and released by the
// destructor: keep one instance per process, alive as long as its handles.
class HidapiDeviceServices final : public DeviceServices {
  public:
    HidapiDeviceServices();
    ~HidapiDeviceServices() override;
    HidapiDeviceServices(const HidapiDeviceServices&) = delete;
    HidapiDeviceServices& operator=(const HidapiDeviceServices&) = delete;

    std::vector<std::string> ListInterfaces() override;
    OpenResult Open(const std::string& path, OpenMode mode) override;
    // From the enumeration of the last listing.
    InterfaceDescription Describe(const std::string& path) override;
    int ChangeNotificationFd() override;
    bool ConsumeChanges() override;

    // What the enumeration tells of one interface.
    struct InterfaceInfo {
        HidAttributes attributes;
        std::u16string serial;
        InterfaceDescription description;
    };

  private:
    struct PathLess {
        bool operator()(const std::string& a, const std::string& b) const {
            return InterfacePathLess(a, b);
        }
    };
    using InterfaceMap = std::map<std::string, InterfaceInfo, PathLess>;

    // Re-reads the present interfaces into known_; mutex_ held.
    void Refresh();

    bool initialised_ = false;
    std::mutex mutex_;
    InterfaceMap known_;
    std::unique_ptr<UdevMonitor> monitor_;
};

}  // namespace tarvik::platform
