#pragma once

#include <string>

#include "sensor/acceleration_scale.h"
#include "sensor/acceleration_unit.h"
#include "spectrum/log_vibration.h"
#include "spectrum/vibration_band.h"

namespace tarvik::cli {

// The vibration figures of a report log's windows as CSV:
// "time_s,axis,mean,rms,peak,crest_factor,kurtosis,velocity_rms_mm_s", then per window one line
// for each of x, y and z. time_s is the window's first report's time from the log's first
// report, 8 ms a report; mean, RMS and peak are in the unit (the mean from the axis's zero
// point); a figure that cannot be told is left empty. Lines end in a line feed.
class VibrationCsv {
  public:
    // `scale` must know g unless `unit` is counts; without g the velocity is left empty.
    VibrationCsv(const AccelerationScale& scale, AccelerationUnit unit,
                 const spectrum::VibrationBand& band);

    static void AppendHeader(std::string& text);
    void AppendWindow(std::string& text, const spectrum::VibrationWindow& window) const;

  private:
    const AccelerationScale& scale_;
    AccelerationUnit unit_;
    spectrum::VibrationBand band_;
};

}  // namespace tarvik::cli
