/*
 * Measures one named sensor and sends its reports to a report log or, without an output path, to
 * the console as text lines. The output check and the opening of the sensor come first, so a run
 * that fails there has made no file. A MeasurementSession then draws reports from the sensor's
 * stream and is tied to the live file, and RunSampling drives it through the begin, tick and close
 * callbacks. Those callbacks capture the function's locals by reference, which works because
 * RunSampling is called in the scope that owns them.
 */
#include <chrono>
#include <limits>
#include <string>
#include <system_error>

#include "report_log/report_log_format.h"
#include "system/file_error_text.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/output_file.h"
#include "tools/tarvik/sampling_run.h"
#include "tools/tarvik/sensor_log_header.h"
#include "tools/tarvik/sensor_opening.h"
#include "tools/tarvik/stop_signals.h"
#include "tools/tarvik/stream_run.h"
#include "trace/core/live_record_file.h"
#include "trace/core/measurement_session.h"

namespace tarvik::cli {

namespace {

// A data line as the report log holds it, with a line feed instead of its CR LF.
std::string ConsoleLine(const trace::MeasuredReport& report) {
    std::string line;
    report_log::AppendReportLine(line, report.counter, report.counts, report.second);
    // AppendReportLine must have ended the line with kLineEnd: exactly that many characters are
    // cut, and a shorter line would wrap the unsigned subtraction.
    line.resize(line.size() - report_log::kLineEnd.size());
    line += '\n';
    return line;
}

std::string ReportLogName(const std::string& path) {
    return "the report log " + system::Quoted(path);
}

}  // namespace

int CaptureCommand(platform::DeviceServices& services, const Invocation& invocation,
                   const Console& console) {
    if (const auto refused = RefuseExistingOutput(invocation, console)) {
        return *refused;
    }
    DeviceConnection connection;
    SensorListEntry sensor;
    if (const auto status = OpenNamedSensor(services, invocation.serial, console, SensorOpening(),
                                            connection, sensor)) {
        return *status;
    }

    // Before the file is made, so that Ctrl+C from now on ends it properly.
    const StopSignals stopSignals;
    trace::LiveRecordFile liveFile;
    trace::MeasurementSession session(nullptr, liveFile);  // nothing shows the reports
    session.SetStream(connection.Stream(), connection.caps.inputReportByteLength);
    if (invocation.outputPath) {
        const std::string& path = *invocation.outputPath;
        // The header is built from the opened connection, so the file cannot be created before the
        // sensor is open.
        std::error_code error = liveFile.Create(
            system::PathFromUtf8(path), LogHeaderOfSensor(sensor, invocation.serial, connection),
            ExistingOutput(invocation));
        if (!error) {
            error = liveFile.BeginBlock();
        }
        if (error) {
            // What Close returns is dropped, because the earlier error is the one to tell.
            liveFile.Close();
            return CannotMakeOutput(console, path, "cannot create " + ReportLogName(path), error);
        }
        session.SetRecording(true);
    }

    // Without a count the run has no length, and shows no time left.
    const std::int64_t count = invocation.count.value_or(std::numeric_limits<std::int64_t>::max());
    SamplingRun run;
    run.period = std::chrono::milliseconds(trace::kTickPeriodMs);
    run.count = count;
    run.tickLimit = std::numeric_limits<std::int64_t>::max();  // a tick may take several reports
    run.item = "report";
    run.outputName = invocation.outputPath ? ReportLogName(*invocation.outputPath) : "";
    run.begin = [&] { session.BeginRun(); };
    run.tick = [&](bool stillPresent, std::int64_t taken) {
        // The absence is passed on before Tick, and the tick's own sensorGone, not stillPresent,
        // decides whether the run ends.
        if (!stillPresent) {
            session.SetSensorGone(true);
        }
        // One tick can yield several reports, so it gets a bound made from count and taken.
        const trace::MeasurementTick tick = session.Tick(ReportsStillWanted(count, taken));
        if (tick.sensorGone) {
            return SamplingTick::SensorGone();
        }
        if (!invocation.outputPath) {
            for (const trace::MeasuredReport& report : tick.reports) {
                console.out << ConsoleLine(report);
            }
            console.out << std::flush;
        }
        // Told before the record failure is looked at, so a tick that ends the run still reports
        // its loss.
        TellLoss(console, tick.lostReports);
        if (tick.recordFailure) {
            return SamplingTick::WriteFailed(tick.recordFailure);
        }
        return SamplingTick::Took(static_cast<std::int64_t>(tick.reports.size()));
    };
    run.close = [&](bool writeFailed) {
        if (!invocation.outputPath) {
            return std::error_code();
        }
        // After a failed write the block is not ended, but the file is closed either way. Of two
        // errors the one from EndBlock wins, as it came first.
        const std::error_code endError = writeFailed ? std::error_code() : liveFile.EndBlock();
        const std::error_code closeError = liveFile.Close();
        return endError ? endError : closeError;
    };
    return RunSampling(services, invocation, console, run);
}

}  // namespace tarvik::cli
