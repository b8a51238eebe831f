/*
 * Compares a sensor's bandwidth with half the report rate and builds the message only when it is
 * strictly above, so a bandwidth exactly at the limit gives none.
 */
#include "spectrum/aliasing_warning.h"

#include <cstdio>

#include "spectrum/segment_length.h"

namespace tarvik::spectrum {

std::optional<std::string> AliasingWarning(std::optional<double> bandwidthHz) {
    constexpr double kHalfReportRate = kReportRateHz / 2;
    if (!bandwidthHz || *bandwidthHz <= kHalfReportRate) {
        return std::nullopt;
    }
    // Longer wording would be cut at 191 characters, not overflow.
    char text[192];
    std::snprintf(text, sizeof text,
                  "The sensor's bandwidth of %g Hz is above %g Hz, half the report rate: "
                  "vibration above %g Hz folds into the spectrum at lower frequencies.",
                  *bandwidthHz, kHalfReportRate, kHalfReportRate);
    return text;
}

}  // namespace tarvik::spectrum
