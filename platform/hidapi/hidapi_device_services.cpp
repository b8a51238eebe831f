#include "platform/hidapi/hidapi_device_services.h"

#include <hidapi.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/hidapi/interface_reports.h"
#include "platform/hidapi/node_open_failure.h"
#include "platform/hidapi/wide_text.h"

namespace tarvik::platform {

namespace {

constexpr std::size_t kMaxSerialUnits = 16;

// How long a device may take to send the answer to a write: a few polling intervals of a
// full-speed interrupt endpoint.
constexpr std::chrono::milliseconds kLateAnswerWait{20};

int TimeoutMilliseconds(std::chrono::milliseconds timeout) {
    // hidapi waits forever for a negative timeout; ours are always bounded.
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
        timeout.count(), 0, std::numeric_limits<int>::max()));
}

class HidapiInterface final : public HidInterface {
  public:
    HidapiInterface(std::string path, HidapiDeviceServices::InterfaceInfo info,
                    std::optional<InterfaceReports> reports, hid_device* device)
        : path_(std::move(path)), info_(std::move(info)), reports_(reports), device_(device) {}

    ~HidapiInterface() override {
        if (device_ != nullptr) {
            hid_close(device_);
        }
    }
    HidapiInterface(const HidapiInterface&) = delete;
    HidapiInterface& operator=(const HidapiInterface&) = delete;

    std::optional<HidAttributes> Attributes() override { return info_.attributes; }
    std::u16string Serial() override { return info_.serial; }
    std::optional<HidCaps> Caps() override {
        if (!reports_) {
            return std::nullopt;
        }
        return reports_->caps;
    }

    bool Write(std::span<const std::uint8_t> report) override {
        if (device_ == nullptr || report.empty()) {
            return false;
        }
        // hidapi on Windows pads a short report to the interface's output length and counts
        // the padding.
        const bool written =
            hid_write(device_, report.data(), report.size()) >= static_cast<int>(report.size());
        if (written) {
            ++unansweredWrites_;
        }
        return written;
    }

    int Read(std::span<std::uint8_t> report, std::chrono::milliseconds timeout) override {
        if (device_ == nullptr || report.empty()) {
            return -1;
        }
        const int milliseconds = TimeoutMilliseconds(timeout);
        unansweredWrites_ = 0;
        if (Numbered()) {
            return std::max(hid_read_timeout(device_, report.data(), report.size(), milliseconds),
                            -1);
        }
        // hidapi hands over unnumbered reports without an ID byte: read behind byte 0 and put
        // the ID 0 there. With room for the ID only, the data is read and dropped.
        std::uint8_t dropped = 0;
        const bool room = report.size() > 1;
        const int received = hid_read_timeout(device_, room ? report.data() + 1 : &dropped,
                                              room ? report.size() - 1 : 1, milliseconds);
        if (received <= 0) {
            return std::max(received, -1);
        }
        report[0] = 0;
        return room ? received + 1 : 1;
    }

    bool Flush() override {
        if (device_ == nullptr) {
            return false;
        }
        // Answers come asynchronously: the answers to writes that nobody read may
        // still be on their way, and would then pass for the answer of the next command. So the
        // drain waits a little for each answer still owed. The system queues a bounded number of
        // reports; the bound here only keeps a device that floods faster than we drain from
        // holding us forever.
        constexpr int kMaxDrained = 1024;
        std::uint8_t discard[64];
        for (int i = 0; i < kMaxDrained; ++i) {
            const int wait = unansweredWrites_ > 0 ? TimeoutMilliseconds(kLateAnswerWait) : 0;
            const int received = hid_read_timeout(device_, discard, sizeof discard, wait);
            if (received < 0) {
                unansweredWrites_ = 0;
                return false;
            }
            if (received == 0) {
                break;
            }
            unansweredWrites_ = unansweredWrites_ > 0 ? unansweredWrites_ - 1 : 0;
        }
        unansweredWrites_ = 0;
        return true;
    }

    const std::string& Path() const override { return path_; }

  private:
    bool Numbered() const { return reports_ && reports_->numberedReports; }

    std::string path_;
    HidapiDeviceServices::InterfaceInfo info_;
    std::optional<InterfaceReports> reports_;
    hid_device* device_;        // null for a query handle
    int unansweredWrites_ = 0;  // writes since the last read or flush
};

}  // namespace

HidapiDeviceServices::HidapiDeviceServices() : initialised_(hid_init() == 0) {
    monitor_ = CreateInterfaceChangeMonitor([this] {
        std::lock_guard lock(mutex_);
        std::vector<std::string> paths;
        for (const auto& entry : Enumerate()) {
            paths.push_back(entry.first);
        }
        return paths;
    });
}

HidapiDeviceServices::~HidapiDeviceServices() {
    monitor_.reset();  // a poller's listing may be under way
    if (initialised_) {
        hid_exit();
    }
}

HidapiDeviceServices::InterfaceMap HidapiDeviceServices::Enumerate() const {
    InterfaceMap found;
    if (!initialised_) {
        return found;
    }
    hid_device_info* devices = hid_enumerate(0, 0);
    // An interface with several top-level collections is listed once per collection.
    for (const hid_device_info* device = devices; device != nullptr; device = device->next) {
        if (device->path == nullptr) {
            continue;
        }
        InterfaceInfo info;
        info.attributes.vendorId = device->vendor_id;
        info.attributes.productId = device->product_id;
        if (device->serial_number != nullptr) {
            info.serial = WideToUtf16(device->serial_number, kMaxSerialUnits);
        }
        if (device->manufacturer_string != nullptr) {
            info.description.manufacturer = WideToUtf8(device->manufacturer_string);
        }
        if (device->product_string != nullptr) {
            info.description.product = WideToUtf8(device->product_string);
        }
        // hidapi gives -1 where the device is no USB device.
        if (device->interface_number >= 0) {
            info.description.interfaceNumber = device->interface_number;
        }
        found.try_emplace(device->path, std::move(info));
    }
    hid_free_enumeration(devices);
    return found;
}

std::vector<std::string> HidapiDeviceServices::ListInterfaces() {
    std::lock_guard lock(mutex_);
    known_ = Enumerate();
    std::vector<std::string> paths;
    paths.reserve(known_.size());
    for (const auto& entry : known_) {
        paths.push_back(entry.first);
    }
    return paths;
}

OpenResult HidapiDeviceServices::Open(const std::string& path, OpenMode mode) {
    std::lock_guard lock(mutex_);
    auto found = known_.find(path);
    if (found == known_.end()) {
        known_ = Enumerate();
        found = known_.find(path);
        if (found == known_.end()) {
            return {nullptr, OpenFailureOfErrno(ENODEV)};
        }
    }
    if (!NodePresent(path)) {
        return {nullptr, OpenFailureOfErrno(ENOENT)};  // removed since it was listed
    }
    std::optional<InterfaceReports> reports = ReadInterfaceReports(path);
    hid_device* device = nullptr;
    if (mode == OpenMode::ReadWrite) {
        device = hid_open_path(path.c_str());
        if (device == nullptr) {
            // hidapi keeps the reason to itself; opening the node again tells it, unless what
            // refused it has passed in the meantime.
            return {nullptr, ProbeNodeOpen(path).value_or(OpenFailure{
                                 OpenFailure::Kind::Other, "the HID library refused it"})};
        }
    }
    return {std::make_unique<HidapiInterface>(path, found->second, reports, device), {}};
}

InterfaceDescription HidapiDeviceServices::Describe(const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto found = known_.find(path);
    return found != known_.end() ? found->second.description : InterfaceDescription{};
}

int HidapiDeviceServices::ChangeNotificationFd() {
    return monitor_ ? monitor_->Fd() : -1;
}

bool HidapiDeviceServices::ConsumeChanges() {
    return monitor_ && monitor_->ConsumeAddOrRemove();
}

}  // namespace tarvik::platform
