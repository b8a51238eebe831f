/*
 * Lays out the vibration figures as a text table, with a head line and one row for each axis that
 * is shown and has figures. The figures arrive in raw counts and are converted here to the chosen
 * unit, while the velocity is worked out from the spectrum. Without a single row the result is
 * empty, so the head never stands alone.
 */
#include "trace/core/vibration_figures_text.h"

#include <cstdio>
#include <optional>

#include "spectrum/velocity_rms.h"
#include "trace/core/acceleration_text.h"

namespace tarvik::trace {

namespace {

// Pads on the right to `width`. Longer text is not cut to the width and pushes later columns
// along; only the buffer limits it, to 63 bytes.
std::string Column(const std::string& text, int width) {
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-*s", width, text.c_str());
    return cell;
}

std::string Ratio(const std::optional<double>& value) {
    if (!value) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *value);
    return text;
}

}  // namespace

std::string VibrationFiguresText(const SpectrumAnalysis& analysis, const MeasurementScale& scale,
                                 AccelerationUnit unit, const std::array<bool, 3>& shown,
                                 const spectrum::VibrationBand& band) {
    constexpr int kWidth = 14;
    const std::string symbol(UnitSymbol(unit));
    char velocityHead[64];
    std::snprintf(velocityHead, sizeof velocityHead, "velocity RMS %g-%g Hz", band.lowHz,
                  band.highHz);
    // The three blanks stand over the axis names, which fill a column of width 3.
    std::string text = "   " + Column("mean, " + symbol, kWidth) +
                       Column("RMS, " + symbol, kWidth) + Column("peak, " + symbol, kWidth) +
                       Column("crest", 7) + Column("kurtosis", 10) + velocityHead;
    bool any = false;
    const char* names[] = {"X", "Y", "Z"};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::optional<spectrum::VibrationFigures>& figures = analysis.figures[axis];
        if (!shown[axis] || !figures) {
            continue;
        }
        any = true;
        const int index = static_cast<int>(axis);
        // RMS and peak need only this factor, whereas the mean goes through Acceleration below.
        const double perCount = scale.scale.UnitsPerCount(index, unit);
        std::string velocity;
        // Velocity takes the factor to g whatever unit the table shows, so the analysis must be
        // the unscaled one; a spectrum from ScaledAnalysis would be multiplied twice. If g is not
        // known, the reason fills the column instead.
        if (!scale.scale.KnowsG()) {
            velocity = "needs g: " + scale.scale.WhyCountsOnly();
        } else if (const std::optional<double> value = spectrum::VelocityRms(
                       analysis.spectrum, axis, band,
                       scale.scale.UnitsPerCount(index, AccelerationUnit::G))) {
            char number[32];
            std::snprintf(number, sizeof number, "%.3g mm/s", *value);
            velocity = number;
        } else {
            // The scale knows g, but VelocityRms gave no value for this axis and band.
            velocity = "-";
        }
        const double mean = scale.scale.Acceleration(index, figures->mean, unit);
        text += "\n" + Column(names[axis], 3) + Column(AccelerationNumber(mean, unit), kWidth) +
                Column(SmallAccelerationNumber(figures->rms * perCount, unit), kWidth) +
                Column(SmallAccelerationNumber(figures->peak * perCount, unit), kWidth) +
                Column(Ratio(figures->crestFactor), 7) + Column(Ratio(figures->kurtosis), 10) +
                velocity;
    }
    return any ? text : std::string();
}

}  // namespace tarvik::trace
