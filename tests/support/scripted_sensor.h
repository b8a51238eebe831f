#pragma once

#include <optional>
#include <string>

#include "tests/support/scripted_bus.h"

namespace tarvik::testing {

// Adds a TRKPRIM sensor lying flat to the bus: "NAME:stream" then "NAME:command", whose command
// interface answers from fixed registers. With a refusal, neither interface opens for exchange.
void AddScriptedSensor(ScriptedBus& bus, const std::string& name, const std::u16string& serial,
                       const std::optional<platform::OpenFailure>& refusal = std::nullopt);

}  // namespace tarvik::testing
