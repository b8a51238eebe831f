/*
 * Builds the two interfaces of one sensor for the scripted bus. The command interface starts as a
 * stream interface, then gets its own report sizes and, when registers are given, a hook that
 * answers from them.
 */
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

void AddScriptedSensor(ScriptedBus& bus, const std::string& name, const std::u16string& serial,
                       const std::optional<platform::OpenFailure>& refusal) {
    // The braces zero all 128 registers.
    auto registers = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[128]{});
    // A burst read returns registers 0x02 to 0x07 in bytes 3 to 8, so this value arrives in byte
    // 8.
    registers[0x07] = 0x7F;  // z high byte: a sensor lying flat
    ScriptedInterface stream = StreamInterface(name + ":stream", serial);
    ScriptedInterface command =
        CommandInterface(name + ":command", serial, PRODUCT_ID_TRKPRIM, registers);
    // Only opens for exchange are refused; refuseQueryOpen stays unset on both interfaces.
    stream.refuseExchangeOpen = refusal;
    command.refuseExchangeOpen = refusal;
    bus.Add(stream);
    bus.Add(command);
}

}  // namespace tarvik::testing
