/*
 * Turns a report log into a spectrum, written as CSV to a file or to the console, with one line
 * about the strongest peak of each axis on the error stream. SpectrumCommand reads the log's
 * header first, because the unit asked for may need a scale that the log cannot give. The analysis
 * runs on counts; a copy of its result is then scaled, and both the CSV and the peak lines are
 * made from that copy, so their units agree.
 */
#include <array>
#include <cstdio>
#include <string>

#include "report_log/report_log_header_facts.h"
#include "sensor/acceleration_scale.h"
#include "spectrum/log_spectrum.h"
#include "spectrum/spectrum_csv.h"
#include "spectrum/spectrum_peak.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "tools/tarvik/calibrated_scale.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/count_text.h"
#include "tools/tarvik/log_header_reading.h"
#include "tools/tarvik/output_file.h"

namespace tarvik::cli {

namespace {

// How a density names its unit, in text and in a CSV column.
std::string DensitySymbol(AccelerationUnit unit) {
    // The symbol m/s² already holds a power, so it is put in brackets before it is squared; other
    // symbols just get the ² appended.
    return unit == AccelerationUnit::MetresPerSecondSquared
               ? "(m/s²)²/Hz"
               : std::string(UnitSymbol(unit)) + "²/Hz";
}

// The CSV form of the same unit, without brackets or raised digits: m/s² squared is m²/s⁴, hence
// m2_s4, and hz stands for the division by Hz.
std::string DensityColumnUnit(AccelerationUnit unit) {
    return unit == AccelerationUnit::MetresPerSecondSquared
               ? "m2_s4_hz"
               : std::string(UnitColumnSuffix(unit)) + "2_hz";
}

// "x: strongest peak 10.00 Hz, 1000.0 counts": amplitudes are read as the sine the peak's
// neighbours tell, densities as the peak bin holds them. Counts keep one decimal, the finer
// units four significant digits.
std::string PeakLine(const spectrum::Spectrum& spectrum, std::size_t axis, bool density,
                     AccelerationUnit unit) {
    const auto& values = density ? spectrum.density[axis] : spectrum.amplitude[axis];
    const std::optional<spectrum::Peak> peak = spectrum::StrongestPeak(values);
    // Axis 0, 1 and 2 become x, y and z, so the axis must stay below 3.
    const char name = static_cast<char>('x' + axis);
    if (!peak) {
        return std::string(1, name) + ": no peak, the axis does not vibrate\n";
    }
    char text[96];
    if (density) {
        std::snprintf(text, sizeof text, "%c: strongest peak %.2f Hz, %.4g %s\n", name,
                      spectrum.FrequencyOf(peak->bin), peak->value, DensitySymbol(unit).c_str());
    } else {
        // The tone supplies both the frequency and the amplitude printed, while a density line
        // above uses the peak bin's own frequency and value.
        const spectrum::Tone tone = spectrum::ToneAtPeak(values, *peak, spectrum.binWidthHz);
        // An amplitude of 1000.04 counts prints as 1000.0, while 0.0123456 in another unit prints
        // as 0.01235. The symbol is passed to %s by its data pointer, so it must end in a zero
        // character.
        std::snprintf(text, sizeof text,
                      unit == AccelerationUnit::Counts ? "%c: strongest peak %.2f Hz, %.1f %s\n"
                                                       : "%c: strongest peak %.2f Hz, %.4g %s\n",
                      name, tone.frequencyHz, tone.amplitude, UnitSymbol(unit).data());
    }
    return text;
}

// What one count of each axis is in `unit`: the log's nominal scale with its sensor's
// calibration. None, after the message, for a log that gives counts only.
std::optional<std::array<double, 3>> UnitsPerCount(const report_log::ReportLogHeaderFacts& facts,
                                                   AccelerationUnit unit,
                                                   const Invocation& invocation,
                                                   const Console& console) {
    // Counts need no scale, so a log whose range or model is unknown can still be analysed in
    // them; a factor of 1 leaves the values as they are.
    if (unit == AccelerationUnit::Counts) {
        return std::array<double, 3>{1, 1, 1};
    }
    const AccelerationScale nominal = report_log::ReportLogScale(facts);
    if (!nominal.KnowsG()) {
        Complain(console,
                 "the report log " + system::Quoted(invocation.logPath) +
                     " gives its spectrum in counts only: " + nominal.WhyCountsOnly(),
                 kExitFailure);
        return std::nullopt;
    }
    // The calibration is looked up by the serial in the log's header, as no sensor is connected
    // here.
    const AccelerationScale scale = WithCalibration(nominal, facts.serial, console);
    // Complain is called for its message alone; the status it returns is dropped.
    Complain(console, ScaleNote(unit, scale, facts.rangeText.value_or("")), kExitSuccess);
    return std::array<double, 3>{scale.UnitsPerCount(0, unit), scale.UnitsPerCount(1, unit),
                                 scale.UnitsPerCount(2, unit)};
}

}  // namespace

int SpectrumCommand(const Invocation& invocation, const Console& console) {
    // Checked before the log is read, so that no analysis is done for an output that will be
    // refused.
    if (const auto refused = RefuseExistingOutput(invocation, console)) {
        return *refused;
    }
    const std::string& path = invocation.logPath;
    report_log::ReportLogHeaderFacts facts;
    if (const auto status = ReadLogHeaderFacts(path, console, facts)) {
        return *status;
    }
    const AccelerationUnit unit = invocation.unit.value_or(AccelerationUnit::Counts);
    const std::optional<std::array<double, 3>> unitsPerCount =
        UnitsPerCount(facts, unit, invocation, console);
    // UnitsPerCount has already told the reason, so only the status is left to give.
    if (!unitsPerCount) {
        return kExitFailure;
    }
    WarnOfAliasing(facts, console);
    const spectrum::LogSpectrum log = spectrum::AnalyseReportLog(
        system::PathFromUtf8(path), invocation.segment,
        invocation.last ? std::optional<std::size_t>(*invocation.last) : std::nullopt);
    if (log.error) {
        return FileProblem(console, "cannot read the report log " + system::Quoted(path),
                           log.error);
    }
    // A log that was read without error can still be too short. A segment needs its reports in one
    // block, so the total read may exceed the segment length and still give no segment.
    if (log.spectrum.segments == 0) {
        return Complain(console,
                        "the report log " + system::Quoted(path) + " holds no " +
                            CountText(static_cast<std::int64_t>(invocation.segment), "report") +
                            " in one block to analyse (" +
                            CountText(static_cast<std::int64_t>(log.reports), "report") + " read)",
                        kExitFailure);
    }

    // The analysis result is const and ScaleSpectrum works in place, hence the copy.
    spectrum::Spectrum shown = log.spectrum;
    spectrum::ScaleSpectrum(shown, *unitsPerCount);
    // Counts give an empty unit whether or not a density was asked for.
    const std::string columnUnit = unit == AccelerationUnit::Counts ? std::string()
                                   : invocation.density             ? DensityColumnUnit(unit)
                                                        : std::string(UnitColumnSuffix(unit));
    const std::string csv = spectrum::SpectrumCsv(
        shown, invocation.density ? spectrum::Quantity::Density : spectrum::Quantity::Amplitude,
        columnUnit);
    if (invocation.outputPath) {
        if (const std::error_code error = WriteOutputFile(invocation, csv)) {
            const std::string& path = *invocation.outputPath;
            return CannotMakeOutput(console, path, "cannot write " + system::Quoted(path), error);
        }
    } else {
        console.out << csv << std::flush;
    }
    // The peaks go to the error stream, so redirected standard output holds the CSV alone.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        console.err << PeakLine(shown, axis, invocation.density, unit);
    }
    // The stream's state tells whether the CSV reached the console. A failed output file has
    // already returned above.
    return console.out ? kExitSuccess : kExitFailure;
}

}  // namespace tarvik::cli
