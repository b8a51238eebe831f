#include "tests/support/scripted_sensor.h"

#include "sensor/identifiers.h"

namespace tarvik::testing {

void AddScriptedSensor(ScriptedBus& bus, const std::string& name, const std::u16string& serial,
                       const std::optional<platform::OpenFailure>& refusal) {
    auto registers = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[128]{});
    registers[0x07] = 0x7F;  // z high byte: a sensor lying flat
    ScriptedInterface stream;
    stream.path = name + ":stream";
    stream.attributes = platform::HidAttributes{SENSOR_VENDOR_ID, PRODUCT_ID_TRKPRIM};
    stream.serial = serial;
    stream.caps = platform::HidCaps{7, 0};
    stream.refuseExchangeOpen = refusal;
    ScriptedInterface command = stream;
    command.path = name + ":command";
    command.caps = platform::HidCaps{9, 9};
    command.respond = RegisterResponder(registers);
    bus.Add(stream);
    bus.Add(command);
}

}  // namespace tarvik::testing
