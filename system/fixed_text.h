#pragma once

#include <string>

namespace tarvik::system {

// `value` with `decimals` digits after a full stop, as printf's "%0.Nf" writes it, except that
// a not-a-number value reads "NaN" in every program and file.
std::string FormatFixed(double value, int decimals);

}  // namespace tarvik::system
