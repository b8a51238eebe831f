#include "tests/emulated_hidraw/sensor_descriptors.h"

namespace tarvik::testing {

namespace {

// Usage page (vendor 0xFF00), usage 1, application collection, bytes of 0..255.
constexpr std::uint8_t kOpening[] = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
                                     0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08};
constexpr std::uint8_t kEndCollection = 0xC0;

std::vector<std::uint8_t> Descriptor(std::uint8_t inputBytes, std::uint8_t outputBytes) {
    std::vector<std::uint8_t> descriptor(std::begin(kOpening), std::end(kOpening));
    // Report count, usage, then Input or Output (data, variable, absolute).
    descriptor.insert(descriptor.end(), {0x95, inputBytes, 0x09, 0x01, 0x81, 0x02});
    if (outputBytes > 0) {
        descriptor.insert(descriptor.end(), {0x95, outputBytes, 0x09, 0x01, 0x91, 0x02});
    }
    descriptor.push_back(kEndCollection);
    return descriptor;
}

}  // namespace

std::vector<std::uint8_t> StreamInterfaceDescriptor() {
    return Descriptor(6, 0);
}

std::vector<std::uint8_t> CommandInterfaceDescriptor() {
    return Descriptor(8, 8);
}

}  // namespace tarvik::testing
