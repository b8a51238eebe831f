#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvik::testing {

// One emulated hidraw interface as sysfs shows it.
struct SysfsInterface {
    int node = 0;             // N of /dev/hidrawN
    int usbPort = 1;          // the sensor's USB device is 1-<port>; its interfaces share it
    int interfaceNumber = 0;  // bInterfaceNumber
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serial;  // UTF-8
    std::vector<std::uint8_t> reportDescriptor;
};

// The hidraw major number the entries show.
inline constexpr int kHidrawMajor = 243;

// Writes the entries of `interface` under `sysRoot` (normally a fresh tmpfs on /sys) as the
// kernel shows a USB HID interface: the USB device with idVendor, idProduct and serial, the USB
// interface with its number, the HID device with its uevent and report_descriptor, and the
// hidraw node with uevent, dev and the class link, each with its subsystem link. Returns the
// node's device path below sysRoot ("/devices/.../hidraw/hidrawN"), as udev events name it.
std::string AddSysfsInterface(const std::filesystem::path& sysRoot,
                              const SysfsInterface& interface);

// Takes the interface's entries away again, and its USB device once it has no interface left.
void RemoveSysfsInterface(const std::filesystem::path& sysRoot, const SysfsInterface& interface);

}  // namespace tarvik::testing
