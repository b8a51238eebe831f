#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sensor/identifiers.h"
#include "tests/support/scripted_bus.h"

// The interfaces of a sensor of the vendor on the scripted bus.
namespace tarvik::testing {

// The stream interface: 7-byte input reports, no output reports.
ScriptedInterface StreamInterface(std::string path, std::u16string serial,
                                  std::uint16_t product = PRODUCT_ID_TRKPRIM);

// The command interface: 9-byte reports both ways. With registers it answers every report
// from them (RegisterResponder); without, its reads time out.
ScriptedInterface CommandInterface(std::string path, std::u16string serial,
                                   std::uint16_t product = PRODUCT_ID_TRKPRIM,
                                   std::shared_ptr<std::uint8_t[]> registers = nullptr);

// Adds a TRKPRIM sensor lying flat to the bus: "NAME:stream" then "NAME:command", whose command
// interface answers from fixed registers. With a refusal, neither interface opens for exchange.
void AddScriptedSensor(ScriptedBus& bus, const std::string& name, const std::u16string& serial,
                       const std::optional<platform::OpenFailure>& refusal = std::nullopt);

}  // namespace tarvik::testing
