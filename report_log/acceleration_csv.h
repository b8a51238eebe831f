#pragma once

#include <cstdint>
#include <string>

#include "report_log/report.h"
#include "sensor/acceleration_scale.h"
#include "sensor/acceleration_unit.h"

namespace tarvik::report_log {

// A value in `unit` as files and lines for other tools hold it: counts whole, g and m/s² with six
// decimals, far finer than one count at every range, so the counts read back exactly.
void AppendAccelerationValue(std::string& text, double value, AccelerationUnit unit);

// A report log's reports as CSV in one unit: "time_s,x_UNIT,y_UNIT,z_UNIT", then one line per
// report, an empty line between two blocks, each line ending in a line feed. The values are
// relative to each axis's zero point, as AppendAccelerationValue writes them.
class AccelerationCsv {
  public:
    // `scale` must know g unless `unit` is counts.
    AccelerationCsv(const AccelerationScale& scale, AccelerationUnit unit);

    // The header line; the first report's line comes after it.
    void AppendHeader(std::string& text) const;
    // The line of the report with that index (its time), after an empty line where
    // `newBlock`: the report is the first written of a block after another.
    void AppendLine(std::string& text, std::uint64_t index, const Report& report,
                    bool newBlock) const;

  private:
    void AppendValue(std::string& text, int axis, std::uint16_t rawCount) const;

    const AccelerationScale& scale_;
    AccelerationUnit unit_;
};

}  // namespace tarvik::report_log
