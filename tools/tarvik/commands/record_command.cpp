/*
 * Samples one TRKPRIM sensor at a fixed interval and puts each sample into a record file or,
 * without an output path, onto the console. An output that must not be replaced is refused first;
 * then the sensor is found and opened, and only then is the file made. RunSampling drives the rest
 * through two callbacks, one taking a tick from the recording session and one closing its file.
 * Both callbacks capture locals of RecordCommand by reference, so they may be called only while it
 * runs.
 */
#include <chrono>

#include "recorder/core/record_file.h"
#include "recorder/core/record_line.h"
#include "recorder/core/recording_session.h"
#include "sensor/identifiers_in_force.h"
#include "sensor/protocol.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/output_file.h"
#include "tools/tarvik/sampling_run.h"
#include "tools/tarvik/sensor_lookup.h"
#include "tools/tarvik/sensor_opening.h"
#include "tools/tarvik/stop_signals.h"

namespace tarvik::cli {

namespace {

std::string RecordFileName(const std::string& path) {
    return "the record file " + system::Quoted(path);
}

}  // namespace

int RecordCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console) {
    if (const auto refused = RefuseExistingOutput(invocation, console)) {
        return *refused;
    }
    // Opened as the recorder opens it: its command interface is slot 1 whatever the order.
    SensorOpening opening;
    opening.placement = Placement::ByOutputReportLength;
    opening.neededSlot = DeviceConnection::kCommandSlot;
    opening.neededInterface = "command";
    opening.refuse = [&](const SensorListEntry& sensor) -> std::optional<int> {
        if (sensor.product == IdentifiersInForce().trkprim) {
            return std::nullopt;
        }
        return Complain(console,
                        "the sensor " + system::Quoted(invocation.serial) + " is a " +
                            ModelName(sensor.product) + "; record reads TRKPRIM sensors only",
                        kExitFailure);
    };
    DeviceConnection connection;
    SensorListEntry sensor;
    if (const auto status =
            OpenNamedSensor(services, invocation.serial, console, opening, connection, sensor)) {
        return *status;
    }

    // Before the file is made, so that Ctrl+C from now on ends it properly.
    const StopSignals stopSignals;
    recorder::RecordingSession session(connection);
    if (invocation.outputPath) {
        const std::string& path = *invocation.outputPath;
        // Create makes the file and OpenRecordFile then opens the same path for the session. Each
        // step has its own message, so the user can tell which one failed.
        if (const std::error_code error = recorder::RecordFile::Create(
                system::PathFromUtf8(path), ExistingOutput(invocation))) {
            return CannotMakeOutput(console, path, "cannot create " + RecordFileName(path), error);
        }
        if (const std::error_code error = session.OpenRecordFile(system::PathFromUtf8(path))) {
            return FileProblem(console, "cannot open " + RecordFileName(path), error);
        }
    }

    // A sensor that does not answer gives no line, as in the recorder; one that was unplugged
    // ends the run.
    static_cast<void>(SendModeReport(connection.Command(), 0));
    SamplingRun run;
    run.period = invocation.interval;
    // Without a count a single sample is asked for. The tick limit below is the same number, so an
    // unanswered tick uses up one of the ticks.
    run.count = invocation.count.value_or(1);
    run.tickLimit = run.count;  // one sample a tick
    run.item = "sample";
    run.outputName = invocation.outputPath ? RecordFileName(*invocation.outputPath) : "";
    run.tick = [&](bool stillPresent, std::int64_t) {
        if (!stillPresent) {
            return SamplingTick::SensorGone();
        }
        const recorder::RecordingTick tick = session.Tick();
        // A tick without an answer is told as zero samples, not as a failure, unlike a sensor that
        // is gone.
        if (!tick.sampled) {
            return SamplingTick::Took(0);
        }
        // With an output path the session has dealt with the sample during its tick, so only the
        // outcome is passed on and nothing is printed.
        if (invocation.outputPath) {
            if (tick.writeFailure) {
                return SamplingTick::WriteFailed(tick.writeFailure);
            }
            return SamplingTick::Took(1);
        }
        // Flushed line by line, so that a reader at the end of a pipe sees each sample when it is
        // taken.
        console.out << recorder::BuildRecordLine(tick.record, recorder::RecordLineStyle::Console)
                    << std::flush;
        return SamplingTick::Took(1);
    };
    // After a failed write the file is not closed here and no error is returned, so closing cannot
    // add a second error to the first.
    run.close = [&](bool writeFailed) {
        return writeFailed ? std::error_code() : session.CloseRecordFile();
    };
    return RunSampling(services, invocation, console, run);
}

}  // namespace tarvik::cli
