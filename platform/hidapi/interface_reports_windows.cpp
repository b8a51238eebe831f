// The HID header needs windows.h's types and NTSTATUS before it, and does not declare its
// functions as C's itself.
// clang-format off
#include <windows.h>
#include <ntdef.h>
extern "C" {
#include <hidsdi.h>
}
// clang-format on

#include <filesystem>
#include <vector>

#include "platform/hidapi/interface_reports.h"
#include "system/utf8_path.h"

namespace tarvik::platform {

namespace {

class PreparsedData {
  public:
    explicit PreparsedData(HANDLE device) {
        if (!HidD_GetPreparsedData(device, &data_)) {
            data_ = nullptr;
        }
    }
    ~PreparsedData() {
        if (data_ != nullptr) {
            HidD_FreePreparsedData(data_);
        }
    }
    PreparsedData(const PreparsedData&) = delete;
    PreparsedData& operator=(const PreparsedData&) = delete;

    PHIDP_PREPARSED_DATA Get() const { return data_; }

  private:
    PHIDP_PREPARSED_DATA data_ = nullptr;
};

// Whether any value or button of the direction sits in a report with an ID.
bool AnyReportId(HIDP_REPORT_TYPE type, USHORT valueCount, USHORT buttonCount,
                 PHIDP_PREPARSED_DATA data) {
    std::vector<HIDP_VALUE_CAPS> values(valueCount);
    USHORT length = valueCount;
    if (length > 0 &&
        HidP_GetValueCaps(type, values.data(), &length, data) == HIDP_STATUS_SUCCESS) {
        for (USHORT i = 0; i < length; ++i) {
            if (values[i].ReportID != 0) {
                return true;
            }
        }
    }
    std::vector<HIDP_BUTTON_CAPS> buttons(buttonCount);
    length = buttonCount;
    if (length > 0 &&
        HidP_GetButtonCaps(type, buttons.data(), &length, data) == HIDP_STATUS_SUCCESS) {
        for (USHORT i = 0; i < length; ++i) {
            if (buttons[i].ReportID != 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// hidapi offers no report descriptor here; the HID class driver's capabilities tell the same
// lengths, and whether reports are numbered, through a handle opened without access rights.
std::optional<InterfaceReports> ReadInterfaceReports(const std::string& path) {
    const HANDLE device =
        CreateFileW(system::PathFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<InterfaceReports> reports;
    {
        const PreparsedData data(device);
        HIDP_CAPS caps{};
        if (data.Get() != nullptr && HidP_GetCaps(data.Get(), &caps) == HIDP_STATUS_SUCCESS) {
            reports.emplace();
            reports->caps.inputReportByteLength = caps.InputReportByteLength;
            reports->caps.outputReportByteLength = caps.OutputReportByteLength;
            reports->numberedReports = AnyReportId(HidP_Input, caps.NumberInputValueCaps,
                                                   caps.NumberInputButtonCaps, data.Get()) ||
                                       AnyReportId(HidP_Output, caps.NumberOutputValueCaps,
                                                   caps.NumberOutputButtonCaps, data.Get());
        }
    }
    CloseHandle(device);
    return reports;
}

}  // namespace tarvik::platform
