/*
 * Converts a report log, or the part of it within a time span, to CSV or WAV. The refusals come
 * first: binary output to a terminal, an existing output file, an unreadable header, or a unit the
 * log cannot give. SendStreamedOutput then gets three callbacks that share one ExportOutcome: the
 * first runs the export into the sink and fills it, the other two read it to judge success and to
 * tell the user what went wrong.
 */
#include <charconv>
#include <filesystem>
#include <string>

#include "report_log/report_log_export.h"
#include "report_log/report_log_header_facts.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "tools/tarvik/calibrated_scale.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/count_text.h"
#include "tools/tarvik/log_header_reading.h"
#include "tools/tarvik/output_file.h"

namespace tarvik::cli {

namespace {

std::string SecondsText(double seconds) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, seconds).ptr) + " s";
}

// " from 2 s to 3.5 s", " from 2 s on", " before 3.5 s", or nothing for the whole log.
std::string SpanText(const Invocation& invocation) {
    const auto& from = invocation.fromSeconds;
    const auto& to = invocation.toSeconds;
    if (from && to) {
        return " from " + SecondsText(*from) + " to " + SecondsText(*to);
    }
    if (from) {
        return " from " + SecondsText(*from) + " on";
    }
    return to ? " before " + SecondsText(*to) : std::string();
}

// Why an export that ran wrote nothing, or not all; kExitSuccess when it did.
int TellOutcome(const report_log::ExportOutcome& outcome, const Invocation& invocation,
                const Console& console) {
    const std::string log = "the report log " + system::Quoted(invocation.logPath);
    // Only the first finding that applies is told. A write error is not looked at here, since the
    // writing callback has returned it to SendStreamedOutput.
    if (outcome.readError) {
        return FileProblem(console, "cannot read " + log, outcome.readError);
    }
    if (outcome.tooLongForWav) {
        return Complain(
            console,
            log + " holds more reports" + SpanText(invocation) + " than a WAV file (" +
                CountText(static_cast<std::int64_t>(report_log::kMostWavFrames), "report") +
                "); export a part with --from and --to, or as CSV",
            kExitFailure);
    }
    if (outcome.changedWhileRead) {
        return Complain(console, log + " changed while it was read", kExitFailure);
    }
    // Asked last, so that a log that could not be read or changed underway is not called empty.
    if (outcome.reports == 0) {
        return Complain(console, log + " holds no report" + SpanText(invocation), kExitFailure);
    }
    return kExitSuccess;
}

}  // namespace

int ExportCommand(const Invocation& invocation, const Console& console) {
    const bool wav = invocation.format == ExportFormat::Wav;
    if (wav && !invocation.outputPath && console.outIsTerminal) {
        return Complain(console,
                        "WAV is binary and standard output is a terminal; name a file with "
                        "--output or send standard output elsewhere",
                        kExitUsage);
    }
    if (const auto refused = RefuseExistingOutput(invocation, console)) {
        return *refused;
    }
    report_log::ReportLogHeaderFacts facts;
    if (const auto status = ReadLogHeaderFacts(invocation.logPath, console, facts)) {
        return *status;
    }
    const AccelerationUnit unit = invocation.unit.value_or(AccelerationUnit::Counts);
    AccelerationScale scale = report_log::ReportLogScale(facts);
    // Counts need no scale, so a log whose g is unknown can still be exported in them; any other
    // unit stops here without g.
    if (unit != AccelerationUnit::Counts) {
        if (!scale.KnowsG()) {
            return Complain(console,
                            "the report log " + system::Quoted(invocation.logPath) +
                                " can be exported in counts only: " + scale.WhyCountsOnly(),
                            kExitFailure);
        }
        // The calibration is found by the serial in the log's header, so the sensor need not be
        // connected.
        scale = WithCalibration(scale, facts.serial, console);
        // Called for its message only; the returned status is ignored and the export goes on.
        Complain(console, ScaleNote(unit, scale, facts.rangeText.value_or("")), kExitSuccess);
    }

    const std::filesystem::path log = system::PathFromUtf8(invocation.logPath);
    const report_log::ReportTimeSpan span(invocation.fromSeconds, invocation.toSeconds);
    const report_log::AccelerationCsv csv(scale, unit);
    const report_log::WavSampling sampling(facts.Model());
    // Scale and unit shape the CSV alone; the WAV branch takes only the sampling and the span.
    const auto exportTo = [&](const report_log::ByteSink& sink) {
        return wav ? report_log::ExportWav(log, sampling, span, sink)
                   : report_log::ExportCsv(log, csv, span, sink);
    };

    // Declared outside the callbacks because all three refer to it; it holds defaults until the
    // first has run.
    report_log::ExportOutcome outcome;
    return SendStreamedOutput(
        invocation, console,
        [&](const report_log::ByteSink& sink) {
            outcome = exportTo(sink);
            return outcome.writeError;
        },
        [&] { return outcome.Succeeded(); },
        [&] { return TellOutcome(outcome, invocation, console); });
}

}  // namespace tarvik::cli
