/*
 * Accepts a serial by its length, its first character and a fixed set of allowed characters.
 */
#include "mqtt/serial_names.h"

#include "system/printable_text.h"

namespace tarvik::mqtt {

bool IsUsableSerial(std::string_view serial) {
    constexpr std::size_t kLongest = 64;
    if (serial.empty() || serial.size() > kLongest || serial.front() == '.') {
        return false;
    }
    for (const char c : serial) {
        // '/', '+' and '#' fail here, the characters that would split or widen an MQTT topic.
        if (!system::IsAsciiLetterOrDigit(c) && c != '-' && c != '_' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace tarvik::mqtt
