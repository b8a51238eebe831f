/*
 * Writes and removes the sysfs entries of one emulated hidraw interface under a given root. Adding
 * builds downward from the USB device through its interface and HID device to the hidraw node, and
 * ties the levels together with subsystem, device and class links. Interfaces on the same USB port
 * share one device folder: the first one added creates it, and the removal of the last one takes
 * it away. Paths are computed afresh from the interface description, so removal needs the same
 * port, interface number and node as the addition.
 */
#include "tests/emulated_hidraw/sysfs_tree.h"

#include <cstdio>
#include <fstream>

namespace tarvik::testing {

namespace fs = std::filesystem;

namespace {

// `digits` is a least width filled with zeros, and longer values are not cut: 0x5c gives "005c"
// for 4 and "5c" for 0.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Scenario serials are outside input: a line break in one must not add lines to a uevent file.
std::string OneLine(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        // Compared as unsigned, since bytes from 0x80 up, as in UTF-8 text, are negative where
        // char is signed and would be replaced as well.
        if (static_cast<unsigned char>(c) < 0x20) {
            c = '?';
        }
    }
    return line;
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Relative, as the kernel makes its links, so they resolve the same from any root.
void Link(const fs::path& from, const fs::path& to) {
    // The folder of device 1-3 lies five levels below the root, so its subsystem link reads
    // ../../../../../bus/usb. A link that already exists makes this throw.
    fs::create_symlink(fs::relative(to, from.parent_path()), from);
}

fs::path UsbDevicePath(const fs::path& sysRoot, const SysfsInterface& interface) {
    return sysRoot / "devices/platform/emulated-usb.0/usb1" /
           ("1-" + std::to_string(interface.usbPort));
}

fs::path UsbInterfacePath(const fs::path& sysRoot, const SysfsInterface& interface) {
    return UsbDevicePath(sysRoot, interface) / ("1-" + std::to_string(interface.usbPort) + ":1." +
                                                std::to_string(interface.interfaceNumber));
}

std::string NodeName(const SysfsInterface& interface) {
    return "hidraw" + std::to_string(interface.node);
}

void AddUsbDevice(const fs::path& sysRoot, const fs::path& device,
                  const SysfsInterface& interface) {
    // The uevent file marks a device that another interface on the port has already described,
    // whose ids and serial then stay as they are.
    if (fs::exists(device / "uevent")) {
        return;
    }
    fs::create_directories(device);
    const std::string product =
        Hex(interface.vendorId, 0) + "/" + Hex(interface.productId, 0) + "/100";
    WriteFile(device / "uevent", "MAJOR=189\nMINOR=" + std::to_string(interface.usbPort) +
                                     "\nDEVNAME=bus/usb/001/" +
                                     Hex(static_cast<unsigned>(interface.usbPort), 3) +
                                     "\nDEVTYPE=usb_device\nDRIVER=usb\nPRODUCT=" + product +
                                     "\nTYPE=0/0/0\nBUSNUM=001\nDEVNUM=" +
                                     Hex(static_cast<unsigned>(interface.usbPort), 3) + "\n");
    WriteFile(device / "idVendor", Hex(interface.vendorId, 4) + "\n");
    WriteFile(device / "idProduct", Hex(interface.productId, 4) + "\n");
    WriteFile(device / "serial", OneLine(interface.serial) + "\n");
    WriteFile(device / "manufacturer", "Tarvik\n");
    WriteFile(device / "product", "Emulated sensor\n");
    WriteFile(device / "bcdDevice", "0100\n");
    Link(device / "subsystem", sysRoot / "bus/usb");
}

}  // namespace

std::string AddSysfsInterface(const fs::path& sysRoot, const SysfsInterface& interface) {
    fs::create_directories(sysRoot / "bus/usb");
    fs::create_directories(sysRoot / "bus/hid");
    fs::create_directories(sysRoot / "class/hidraw");
    AddUsbDevice(sysRoot, UsbDevicePath(sysRoot, interface), interface);

    const fs::path usbInterface = UsbInterfacePath(sysRoot, interface);
    fs::create_directories(usbInterface);
    WriteFile(usbInterface / "uevent", "DEVTYPE=usb_interface\nDRIVER=usbhid\nINTERFACE=3/0/0\n");
    WriteFile(usbInterface / "bInterfaceNumber", Hex(interface.interfaceNumber, 2) + "\n");
    Link(usbInterface / "subsystem", sysRoot / "bus/usb");

    const std::string ids = Hex(interface.vendorId, 4) + ":" + Hex(interface.productId, 4);
    // Node 9 gives the suffix .000a; taken from the node number, it keeps the HID folders of
    // different nodes apart.
    const fs::path hid =
        usbInterface / ("0003:" + ids + "." + Hex(static_cast<unsigned>(interface.node + 1), 4));
    fs::create_directories(hid);
    // The shim scans its HIDIOCGRAWINFO answer out of HID_ID, so the three hexadecimal fields must
    // keep this order: bus, vendor, product.
    WriteFile(hid / "uevent", "DRIVER=hid-generic\nHID_ID=0003:0000" + Hex(interface.vendorId, 4) +
                                  ":0000" + Hex(interface.productId, 4) +
                                  "\nHID_NAME=Tarvik Emulated sensor\nHID_PHYS=usb-emulated-" +
                                  std::to_string(interface.usbPort) + "/input" +
                                  std::to_string(interface.interfaceNumber) +
                                  "\nHID_UNIQ=" + OneLine(interface.serial) + "\n");
    std::ofstream(hid / "report_descriptor", std::ios::binary)
        .write(reinterpret_cast<const char*>(interface.reportDescriptor.data()),
               static_cast<std::streamsize>(interface.reportDescriptor.size()));
    Link(hid / "subsystem", sysRoot / "bus/hid");

    const std::string name = NodeName(interface);
    const fs::path node = hid / "hidraw" / name;
    fs::create_directories(node);
    const std::string minor = std::to_string(interface.node);
    WriteFile(node / "uevent", "MAJOR=" + std::to_string(kHidrawMajor) + "\nMINOR=" + minor +
                                   "\nDEVNAME=" + name + "\n");
    WriteFile(node / "dev", std::to_string(kHidrawMajor) + ":" + minor + "\n");
    Link(node / "subsystem", sysRoot / "class/hidraw");
    // The shim reads the HID device's files through class/hidraw/hidrawN/device, so it needs both
    // this link and the class link below.
    Link(node / "device", hid);
    Link(sysRoot / "class/hidraw" / name, node);
    // The node's path from the sysfs root with a leading slash, in the form of udev's DEVPATH.
    return "/" + fs::relative(node, sysRoot).string();
}

void RemoveSysfsInterface(const fs::path& sysRoot, const SysfsInterface& interface) {
    std::error_code ignored;
    fs::remove(sysRoot / "class/hidraw" / NodeName(interface), ignored);
    fs::remove_all(UsbInterfacePath(sysRoot, interface), ignored);
    const fs::path device = UsbDevicePath(sysRoot, interface);
    // The colon limits the match to interface folders such as 1-3:1.0; while one is left, the
    // device stays.
    const std::string prefix = device.filename().string() + ":";
    for (const auto& entry : fs::directory_iterator(device, ignored)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            return;
        }
    }
    // With the device gone, a later interface on this port describes it afresh.
    fs::remove_all(device, ignored);
}

}  // namespace tarvik::testing
