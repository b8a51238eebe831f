#pragma once

#include <string>
#include <string_view>

#include "spectrum/welch_spectrum.h"

namespace tarvik::spectrum {

enum class Quantity { Amplitude, Density };

// UTF-8 CSV: the header "frequency_hz,x,y,z" (with a `columnUnit`, "frequency_hz,x_g,y_g,z_g"
// for "g"), then one line per bin from 0 Hz up, each value written in the shortest form that
// reads back exactly; lines end in LF.
std::string SpectrumCsv(const Spectrum& spectrum, Quantity quantity,
                        std::string_view columnUnit = {});

}  // namespace tarvik::spectrum
