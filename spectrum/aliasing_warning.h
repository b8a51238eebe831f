#pragma once

#include <optional>
#include <string>

namespace tarvik::spectrum {

// The warning that vibration above half the report rate folds into the spectrum, for a sensor
// whose bandwidth setting lets it through; none for a bandwidth within half the report rate and
// for one not known as a frequency.
std::optional<std::string> AliasingWarning(std::optional<double> bandwidthHz);

}  // namespace tarvik::spectrum
