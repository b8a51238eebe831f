/*
 * Appends vibration windows to the caller's string as CSV, a line per axis. The window's moments
 * give their figures in counts, which are scaled here into the chosen unit; crest factor and
 * kurtosis go out unscaled.
 */
#include "tools/tarvik/vibration_csv.h"

#include <charconv>
#include <optional>

#include "report_log/report_time.h"
#include "spectrum/velocity_rms.h"

namespace tarvik::cli {

namespace {

// Seven significant digits: finer than one count at every range, and short.
constexpr int kSignificantDigits = 7;

// The comma comes first, so a missing value still leaves its empty column and the later ones keep
// their places.
void AppendFigure(std::string& text, std::optional<double> value) {
    text += ',';
    if (!value) {
        return;
    }
    // At seven digits even -1.234567e-308 takes 14 characters, so the conversion cannot run out of
    // room. It writes no terminating null; the returned pointer marks the end.
    char digits[32];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, *value,
                                      std::chars_format::general, kSignificantDigits)
                            .ptr);
}

}  // namespace

// The scale is kept by reference and must outlive this object; the band is copied.
VibrationCsv::VibrationCsv(const AccelerationScale& scale, AccelerationUnit unit,
                           const spectrum::VibrationBand& band)
    : scale_(scale), unit_(unit), band_(band) {}

void VibrationCsv::AppendHeader(std::string& text) {
    text += "time_s,axis,mean,rms,peak,crest_factor,kurtosis,velocity_rms_mm_s\n";
}

void VibrationCsv::AppendWindow(std::string& text, const spectrum::VibrationWindow& window) const {
    for (int axis = 0; axis < 3; ++axis) {
        const auto index = static_cast<std::size_t>(axis);
        const std::optional<spectrum::VibrationFigures> figures = window.moments[index].Figures();
        // An axis without figures gets no line at all, so a window may give fewer than three.
        if (!figures) {
            continue;
        }
        const double perCount = scale_.UnitsPerCount(axis, unit_);
        report_log::AppendReportTime(text, window.firstReport);
        text += ',';
        text += static_cast<char>('x' + axis);
        // The mean needs the axis's zero point as well as the factor; RMS and peak take the factor
        // alone.
        AppendFigure(text, scale_.Acceleration(axis, figures->mean, unit_));
        AppendFigure(text, figures->rms * perCount);
        AppendFigure(text, figures->peak * perCount);
        AppendFigure(text, figures->crestFactor);
        AppendFigure(text, figures->kurtosis);
        // The velocity is reckoned from g whatever unit the other columns are in.
        AppendFigure(text, scale_.KnowsG() ? spectrum::VelocityRms(
                                                 window.spectrum, index, band_,
                                                 scale_.UnitsPerCount(axis, AccelerationUnit::G))
                                           : std::nullopt);
        text += '\n';
    }
}

}  // namespace tarvik::cli
