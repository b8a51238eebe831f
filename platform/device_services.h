#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/open_failure.h"

namespace tarvik::platform {

// Identity of a HID interface; only the vendor and product identifiers are looked at.
struct HidAttributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// Report lengths of a HID interface in bytes, both counting the leading report-ID byte.
// 0 means the interface has no report of that direction.
struct HidCaps {
    std::uint16_t inputReportByteLength = 0;
    std::uint16_t outputReportByteLength = 0;
};

// The largest report a HID interface can carry; lengths above it are refused as broken.
inline constexpr std::size_t kMaxReportLength = 16384;

// How long a read waits for an input report before it counts as failed, so that a silent
// or unplugged sensor never hangs its caller.
inline constexpr std::chrono::milliseconds kReadTimeout{250};

enum class OpenMode {
    Query,      // attributes, serial and capabilities only
    ReadWrite,  // report exchange
};

// One open HID interface. A handle is used by one thread at a time.
class HidInterface {
  public:
    virtual ~HidInterface() = default;

    virtual std::optional<HidAttributes> Attributes() = 0;
    // The serial number as UTF-16, at most 16 code units; empty when it cannot be read.
    virtual std::u16string Serial() = 0;
    virtual std::optional<HidCaps> Caps() = 0;
    // Sends exactly one output report; byte 0 is the report ID. False on failure.
    virtual bool Write(std::span<const std::uint8_t> report) = 0;
    // Waits up to `timeout` for one input report and copies at most report.size() bytes of it,
    // byte 0 being the report ID (0 for interfaces without numbered reports). Returns the
    // number of bytes copied, 0 on timeout, -1 on failure.
    virtual int Read(std::span<std::uint8_t> report, std::chrono::milliseconds timeout) = 0;
    // Throws away every input report already queued, so the next read returns a newer one.
    virtual bool Flush() = 0;
    // The path the interface was opened on, for diagnostics.
    virtual const std::string& Path() const = 0;
};

// What the system tells of an interface beyond its identity, for showing the user what is on
// the bus. Texts are UTF-8; empty, like a missing number, when unknown.
struct InterfaceDescription {
    std::string manufacturer;
    std::string product;
    std::optional<int> interfaceNumber;  // the USB interface of the device

    friend bool operator==(const InterfaceDescription&, const InterfaceDescription&) = default;
};

// What an open gives: a handle, or why there is none.
struct OpenResult {
    std::unique_ptr<HidInterface> handle;  // null when the open failed
    OpenFailure failure;                   // why, when there is no handle
};

// The system's HID interfaces. Implemented by the hidapi backend, the simulated bus and the
// scripted fakes of the tests.
class DeviceServices {
  public:
    virtual ~DeviceServices() = default;

    // Paths of the present HID interfaces, in one stable order.
    virtual std::vector<std::string> ListInterfaces() = 0;
    // Opens an interface, or says why it cannot be opened. Closing is destroying the handle.
    virtual OpenResult Open(const std::string& path, OpenMode mode) = 0;
    // What the system tells of a listed interface; nothing for a backend that knows no more
    // than identities, such as the tests' fakes.
    virtual InterfaceDescription Describe(const std::string& /*path*/) { return {}; }

    // A file descriptor that becomes readable when interfaces were added or removed, or -1 when
    // this backend never notifies. After it became readable, call ConsumeChanges().
    virtual int ChangeNotificationFd() = 0;
    // Drains the pending notifications; true when something changed.
    virtual bool ConsumeChanges() = 0;
};

}  // namespace tarvik::platform
