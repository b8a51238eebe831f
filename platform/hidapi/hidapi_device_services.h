#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_services.h"
#include "platform/hidapi/interface_change_monitor.h"
#include "platform/hidapi/interface_order.h"

namespace tarvik::platform {

// The system's HID interfaces through hidapi: its hidraw backend with udev telling when
// interfaces come and go on Linux; its Windows backend, with the enumeration polled about once a
// second, on Windows.
//
// A query open does not open the interface for an exchange: attributes and serial come from the
// enumeration, report lengths from the interface's report descriptor in sysfs (on Windows from
// the HID capabilities), so sensors are listed even where their nodes are not accessible to the
// user. A read-write open opens the node and, when that fails, tells why (on Linux permission
// denied without the udev rule); reads give byte 0 as the report ID also for interfaces without
// numbered reports. Since answers arrive asynchronously, a flush after writes whose answers were
// not read first waits a little for those answers, so that they cannot pass for the answer of a
// later command.
//
// hidapi is not thread-safe. Listing and opening are serialised here; a handle is used by one
// thread at a time and must not be destroyed while a read on it is in progress (stop the
// thread that reads first). A poller lists on its own thread under the same lock. hidapi is
// initialised by the constructor and released by the destructor: keep one instance per process,
// alive as long as its handles.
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

    // The present interfaces; mutex_ held.
    InterfaceMap Enumerate() const;

    bool initialised_ = false;
    std::mutex mutex_;
    InterfaceMap known_;
    std::unique_ptr<InterfaceChangeMonitor> monitor_;
};

}  // namespace tarvik::platform
