#include <cstdio>
#include <string>

#include "spectrum/log_spectrum.h"
#include "spectrum/spectrum_csv.h"
#include "spectrum/spectrum_peak.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/count_text.h"
#include "tools/tarvik/output_file.h"

namespace tarvik::cli {

namespace {

// "x: strongest peak 10.00 Hz, 1000.0 counts": amplitudes are read as the sine the peak's
// neighbours tell, densities as the peak bin holds them.
std::string PeakLine(const spectrum::Spectrum& spectrum, std::size_t axis, bool density) {
    const auto& values = density ? spectrum.density[axis] : spectrum.amplitude[axis];
    const std::optional<spectrum::Peak> peak = spectrum::StrongestPeak(values);
    const char name = static_cast<char>('x' + axis);
    if (!peak) {
        return std::string(1, name) + ": no peak, the axis does not vibrate\n";
    }
    char text[96];
    if (density) {
        std::snprintf(text, sizeof text, "%c: strongest peak %.2f Hz, %.4g counts²/Hz\n", name,
                      spectrum.FrequencyOf(peak->bin), peak->value);
    } else {
        const spectrum::Tone tone = spectrum::ToneAtPeak(values, *peak, spectrum.binWidthHz);
        std::snprintf(text, sizeof text, "%c: strongest peak %.2f Hz, %.1f counts\n", name,
                      tone.frequencyHz, tone.amplitude);
    }
    return text;
}

}  // namespace

int SpectrumCommand(const Invocation& invocation, const Console& console) {
    if (const auto refused = RefuseExistingOutput(invocation, console)) {
        return *refused;
    }
    const std::string& path = invocation.logPath;
    const spectrum::LogSpectrum log = spectrum::AnalyseReportLog(
        system::PathFromUtf8(path), invocation.segment,
        invocation.last ? std::optional<std::size_t>(*invocation.last) : std::nullopt);
    if (log.error) {
        return FileProblem(console, "cannot read the report log " + system::Quoted(path),
                           log.error);
    }
    if (log.spectrum.segments == 0) {
        return Complain(console,
                        "the report log " + system::Quoted(path) + " holds no " +
                            CountText(static_cast<std::int64_t>(invocation.segment), "report") +
                            " in one block to analyse (" +
                            CountText(static_cast<std::int64_t>(log.reports), "report") + " read)",
                        kExitFailure);
    }

    const std::string csv =
        spectrum::SpectrumCsv(log.spectrum, invocation.density ? spectrum::Quantity::Density
                                                               : spectrum::Quantity::Amplitude);
    if (invocation.outputPath) {
        if (const std::error_code error = WriteOutputFile(invocation, csv)) {
            const std::string& path = *invocation.outputPath;
            return CannotMakeOutput(console, path, "cannot write " + system::Quoted(path), error);
        }
    } else {
        console.out << csv << std::flush;
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        console.err << PeakLine(log.spectrum, axis, invocation.density);
    }
    return console.out ? kExitSuccess : kExitFailure;
}

}  // namespace tarvik::cli
