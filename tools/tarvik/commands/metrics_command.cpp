/*
 * Computes vibration figures for successive windows of a report log and writes them as CSV. The
 * band, the output and the header are checked first, then MetricsScale settles the scale and says
 * what must stay empty. WriteMetrics turns windows into lines and hands them to the sink in
 * pieces, while SendStreamedOutput runs it and uses the shared MetricsOutcome to judge and tell
 * the result.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "report_log/report_log_header_facts.h"
#include "spectrum/log_vibration.h"
#include "spectrum/segment_length.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "tools/tarvik/calibrated_scale.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/count_text.h"
#include "tools/tarvik/log_header_reading.h"
#include "tools/tarvik/output_file.h"
#include "tools/tarvik/vibration_csv.h"

namespace tarvik::cli {

namespace {

// Lines are handed on in pieces of about this size, so memory stays flat with the log's length.
constexpr std::size_t kPieceBytes = 64 * 1024;

// What reading the log found, beside the lines written.
struct MetricsOutcome {
    std::error_code readError;
    std::error_code writeError;  // the sink's first failure
    std::uint64_t windows = 0;
};

// The header opens the first piece, and each window's line is appended behind it. Read and write
// errors are kept apart, as the caller passes on the write error and tells the read error itself.
MetricsOutcome WriteMetrics(const std::filesystem::path& log, const Invocation& invocation,
                            const VibrationCsv& csv, const report_log::ByteSink& sink) {
    MetricsOutcome outcome;
    std::string piece;
    VibrationCsv::AppendHeader(piece);
    const auto handOn = [&] {
        // After the sink's first failure nothing more is handed on, and that error is kept. The
        // piece is still cleared, so it does not grow while the rest of the log is read.
        if (!outcome.writeError) {
            outcome.writeError = sink(piece);
        }
        piece.clear();
    };
    outcome.readError = spectrum::ForEachVibrationWindow(
        log, invocation.windowReports, spectrum::SegmentLengthForSpan(invocation.windowReports),
        [&](const spectrum::VibrationWindow& window) {
            csv.AppendWindow(piece, window);
            ++outcome.windows;
            // Checked after the append, so a piece can exceed the limit by part of one window's
            // text.
            if (piece.size() >= kPieceBytes) {
                handOn();
            }
        });
    // Hands on the unfinished last piece; for a log without windows that is the header alone.
    handOn();
    return outcome;
}

// The scale of the log's values, with its sensor's calibration where g is known; none, after
// the message, where the unit asks for g and only counts are known. Without g the velocity is
// left empty, which is said once.
std::optional<AccelerationScale> MetricsScale(const report_log::ReportLogHeaderFacts& facts,
                                              const Invocation& invocation,
                                              const Console& console) {
    const AccelerationUnit unit = invocation.unit.value_or(AccelerationUnit::Counts);
    const AccelerationScale nominal = report_log::ReportLogScale(facts);
    if (!nominal.KnowsG()) {
        if (unit != AccelerationUnit::Counts) {
            Complain(console,
                     "the report log " + system::Quoted(invocation.logPath) +
                         " gives its figures in counts only: " + nominal.WhyCountsOnly(),
                     kExitFailure);
            return std::nullopt;
        }
        // Counts were asked for or taken by default, so the run goes on, without looking for a
        // calibration.
        Complain(console, "velocity_rms_mm_s left empty: " + nominal.WhyCountsOnly(), kExitSuccess);
        return nominal;
    }
    // Applied even when the unit is counts, because the velocity needs g whatever unit the other
    // figures use.
    AccelerationScale scale = WithCalibration(nominal, facts.serial, console);
    if (unit != AccelerationUnit::Counts) {
        Complain(console, ScaleNote(unit, scale, facts.rangeText.value_or("")), kExitSuccess);
    }
    return scale;
}

}  // namespace

int MetricsCommand(const Invocation& invocation, const Console& console) {
    const spectrum::VibrationBand& band = invocation.band;
    const bool windowHoldsASegment = invocation.windowReports >= spectrum::kShortestSegment;
    // The spectrum's resolution is the report rate divided by the segment length: a rate of 1000
    // Hz and a segment of 256 reports would give 3.90625 Hz. For a window shorter than a segment
    // the value is computed but not used.
    const double binWidthHz =
        spectrum::kReportRateHz /
        static_cast<double>(spectrum::SegmentLengthForSpan(invocation.windowReports));
    // A low end of exactly one bin passes. A shorter window skips the check, as it gets no
    // velocity and the band does not matter.
    if (windowHoldsASegment && band.lowHz < binWidthHz) {
        char bin[32];
        std::snprintf(bin, sizeof bin, "%g Hz", binWidthHz);
        return Complain(
            console,
            "the band's low end must be at least one spectrum bin, " + std::string(bin) +
                " for windows of " +
                CountText(static_cast<std::int64_t>(invocation.windowReports), "report"),
            kExitUsage);
    }
    if (const auto refused = RefuseExistingOutput(invocation, console)) {
        return *refused;
    }
    report_log::ReportLogHeaderFacts facts;
    if (const auto status = ReadLogHeaderFacts(invocation.logPath, console, facts)) {
        return *status;
    }
    const std::optional<AccelerationScale> scale = MetricsScale(facts, invocation, console);
    if (!scale) {
        return kExitFailure;
    }
    // A short window is no error: the message is told and the run goes on with the velocity left
    // empty.
    if (!windowHoldsASegment) {
        Complain(console,
                 "velocity_rms_mm_s left empty: a window of " +
                     CountText(static_cast<std::int64_t>(invocation.windowReports), "report") +
                     " is shorter than one spectrum segment of " +
                     std::to_string(spectrum::kShortestSegment),
                 kExitSuccess);
    }
    if (windowHoldsASegment && scale->KnowsG()) {
        // The CSV's header is fixed; the velocity's band goes beside it.
        char over[64];
        // %g writes at most 13 characters per number, so the text stays below the 64 of the
        // buffer.
        std::snprintf(over, sizeof over, "velocity_rms_mm_s over %g-%g Hz", band.lowHz,
                      band.highHz);
        Complain(console, over, kExitSuccess);
    }
    WarnOfAliasing(facts, console);

    const std::filesystem::path log = system::PathFromUtf8(invocation.logPath);
    const VibrationCsv csv(*scale, invocation.unit.value_or(AccelerationUnit::Counts), band);
    // Write errors are absent here, since the writing callback returns them to SendStreamedOutput.
    const auto tell = [&](const MetricsOutcome& outcome) {
        const std::string what = "the report log " + system::Quoted(invocation.logPath);
        if (outcome.readError) {
            return FileProblem(console, "cannot read " + what, outcome.readError);
        }
        if (outcome.windows == 0) {
            return Complain(console, what + " holds no report", kExitFailure);
        }
        return kExitSuccess;
    };

    // Shared by the three callbacks. Success needs at least one window, so an output with nothing
    // but the header does not count as one.
    MetricsOutcome outcome;
    return SendStreamedOutput(
        invocation, console,
        [&](const report_log::ByteSink& sink) {
            outcome = WriteMetrics(log, invocation, csv, sink);
            return outcome.writeError;
        },
        [&] { return !outcome.readError && outcome.windows > 0; }, [&] { return tell(outcome); });
}

}  // namespace tarvik::cli
