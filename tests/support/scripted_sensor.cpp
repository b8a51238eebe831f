#include "tests/support/scripted_sensor.h"

#include <utility>

namespace tarvik::testing {

ScriptedInterface StreamInterface(std::string path, std::u16string serial, std::uint16_t product) {
    ScriptedInterface stream;
    stream.path = std::move(path);
    stream.attributes = platform::HidAttributes{SENSOR_VENDOR_ID, product};
    stream.serial = std::move(serial);
    stream.caps = platform::HidCaps{7, 0};
    return stream;
}

ScriptedInterface CommandInterface(std::string path, std::u16string serial, std::uint16_t product,
                                   std::shared_ptr<std::uint8_t[]> registers) {
    ScriptedInterface command = StreamInterface(std::move(path), std::move(serial), product);
    command.caps = platform::HidCaps{9, 9};
    if (registers) {
        command.respond = RegisterResponder(std::move(registers));
    }
    return command;
}

}  // namespace tarvik::testing
