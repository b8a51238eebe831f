#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "sim/simulation_scenario.h"

namespace tarvik::sim {

// The scenario a parsed JSON document describes, every sensor and key checked; none with
// `problem` naming where and what at the first thing that cannot be simulated. Relative replay
// paths start at `replayFolder`.
std::optional<SimulationScenario> CheckScenario(const nlohmann::json& root,
                                                const std::filesystem::path& replayFolder,
                                                std::string& problem);

}  // namespace tarvik::sim
