/*
 * Probes a device node by opening it with CreateFileW and closing the handle at once. Both public
 * functions go through one open helper and differ in the access they ask for; only the read-write
 * probe turns the error code into a kind and a message.
 */
#include <windows.h>

#include <system_error>

#include "platform/hidapi/node_open_failure.h"
#include "system/utf8_path.h"

namespace tarvik::platform {

namespace {

HANDLE OpenNode(const std::string& nodePath, DWORD access) {
    return CreateFileW(system::PathFromUtf8(nodePath).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The HID class driver's refusals. Access denied is no question of a rule the user could
// install here: the system keeps some interfaces (keyboards, mice) to itself.
OpenFailure OpenFailureOfWindowsError(DWORD error) {
    OpenFailure failure{OpenFailure::Kind::Other,
                        std::system_category().message(static_cast<int>(error))};
    // ERROR_ACCESS_DENIED has no case here, so it stays Other with the system's text as its
    // reason.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_DEV_NOT_EXIST:
            failure.kind = OpenFailure::Kind::NoSuchDevice;
            break;
        case ERROR_SHARING_VIOLATION:
        case ERROR_BUSY:
            failure.kind = OpenFailure::Kind::Busy;
            break;
        default:
            break;
    }
    return failure;
}

}  // namespace

std::optional<OpenFailure> ProbeNodeOpen(const std::string& nodePath) {
    const HANDLE node = OpenNode(nodePath, GENERIC_READ | GENERIC_WRITE);
    if (node == INVALID_HANDLE_VALUE) {
        return OpenFailureOfWindowsError(GetLastError());
    }
    CloseHandle(node);
    return std::nullopt;
}

bool NodePresent(const std::string& nodePath) {
    // Access 0 asks for neither reading nor writing, so a node that refuses a read-write open can
    // still count as present.
    const HANDLE node = OpenNode(nodePath, 0);
    if (node == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(node);
    return true;
}

}  // namespace tarvik::platform
