// Feeds arbitrary bytes to the report-descriptor parser, as a device could send them; the
// sanitizers catch a read past the end or an overflow.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/hidapi/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarvik::platform::ParseReportDescriptor(std::span<const std::uint8_t>(data, size));
    return 0;
}
