#pragma once

#include <cstdint>
#include <vector>

namespace tarvik::testing {

// The report descriptors of a sensor's two interfaces, as its firmware declares them: vendor
// collections with unnumbered reports, 6 input bytes on the stream interface and 8 bytes each
// way on the command interface.
std::vector<std::uint8_t> StreamInterfaceDescriptor();
std::vector<std::uint8_t> CommandInterfaceDescriptor();

}  // namespace tarvik::testing
