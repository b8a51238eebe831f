#pragma once

#include <cstdint>
#include <optional>

#include "platform/device_services.h"
#include "report_log/report.h"

namespace tarvik::trace {

// The raw count the drawing shows as zero, per axis.
struct ZeroPoints {
    int x = report_log::kNeutralCount;
    int y = report_log::kNeutralCount;
    int z = report_log::kNeutralCount;
    friend bool operator==(const ZeroPoints&, const ZeroPoints&) = default;
};

// The zero points a measurement of the product starts from: a TRKBAS's stream centre, or for a
// TRKPRIM, which is first sent its zero report through `command`, the neutral count. None for
// any other product, whose zero points stay as they were.
std::optional<ZeroPoints> ZeroPointsForMeasuring(std::uint16_t product,
                                                 platform::HidInterface* command);

}  // namespace tarvik::trace
