#include "mqtt/serial_names.h"

namespace tarvik::mqtt {

bool IsUsableSerial(std::string_view serial) {
    constexpr std::size_t kLongest = 64;
    if (serial.empty() || serial.size() > kLongest || serial.front() == '.') {
        return false;
    }
    for (const char c : serial) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace tarvik::mqtt
