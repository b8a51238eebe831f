#pragma once

#include <string>

#include "spectrum/welch_spectrum.h"

namespace tarvik::spectrum {

enum class Quantity { Amplitude, Density };

// UTF-8 CSV: the header "frequency_hz,x,y,z", then one line per bin from 0 Hz up, each value
// written in the shortest form that reads back exactly; lines end in LF.
std::string SpectrumCsv(const Spectrum& spectrum, Quantity quantity);

}  // namespace tarvik::spectrum
