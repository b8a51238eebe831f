// Feeds arbitrary bytes to the scenario parser: besides memory faults, catches a scenario the
// checks should have refused and a message that is not printable UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "sensor/discovery.h"
#include "sim/simulation_scenario.h"
#include "system/utf8_text.h"

namespace {

// The message must begin with the name handed to the parser and convert from UTF-8.
bool IsPrintableMessage(const std::string& error) {
    if (!error.starts_with("fuzz.json: ") || !tarvik::system::Utf8ToUtf16(error)) {
        return false;
    }
    for (const char byte : error) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character without this cast.
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x20 || value == 0x7F) {
            return false;
        }
    }
    return true;
}

// Restates the rules for an accepted scenario: no more sensors than a SensorList holds, and
// serials that are non-empty, free of NUL and distinct.
bool IsAcceptable(const tarvik::sim::SimulationScenario& scenario) {
    if (scenario.sensors.size() > std::tuple_size_v<tarvik::SensorList>) {
        return false;
    }
    std::set<std::u16string> serials;
    for (const tarvik::sim::SimulatedSensorSetup& sensor : scenario.sensors) {
        // insert reports false in second when an earlier sensor already has the serial.
        if (sensor.serial.empty() || sensor.serial.find(u'\0') != std::u16string::npos ||
            !serials.insert(sensor.serial).second) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto scenario = tarvik::sim::ParseSimulationScenario(text, "fuzz.json", error);
    // The message is judged only when parsing failed, the scenario only when it succeeded.
    if (scenario ? !IsAcceptable(*scenario) : !IsPrintableMessage(error)) {
        std::abort();
    }
    return 0;
}
