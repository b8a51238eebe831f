#pragma once

#include <string>

#include "sensor/sensor_identifiers.h"

namespace tarvik::cli {

// The udev rule that lets the user at the seat open the sensors with these identifiers, in the
// form of the packaged rule: a "uaccess" tag per product on the hidraw nodes.
std::string UdevRuleText(const SensorIdentifiers& identifiers);

// The name the rule is installed under: beside the packaged rule, and sorting before 73, where
// the seat rules turn the tag into access rights.
inline constexpr char kInstalledUdevRuleName[] = "71-tarvik-configured-sensors.rules";

}  // namespace tarvik::cli
