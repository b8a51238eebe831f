#include <chrono>

#include "platform/utf8_path.h"
#include "recorder/core/record_file.h"
#include "recorder/core/record_line.h"
#include "recorder/core/recording_session.h"
#include "sensor/identifiers_in_force.h"
#include "sensor/printable_text.h"
#include "sensor/protocol.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/counted_ticks.h"
#include "tools/tarvik/output_file.h"
#include "tools/tarvik/progress_line.h"
#include "tools/tarvik/sensor_lookup.h"
#include "tools/tarvik/sensor_presence.h"
#include "tools/tarvik/stop_signals.h"

namespace tarvik::cli {

namespace {

std::string RecordFileName(const std::string& path) {
    return "the record file " + Quoted(path);
}

}  // namespace

int RecordCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console) {
    if (const auto refused = RefuseExistingOutput(invocation, console)) {
        return *refused;
    }
    const std::optional<SensorListEntry> sensor = FindSensor(services, invocation.serial);
    if (!sensor) {
        return NoSuchSensor(console, invocation.serial);
    }
    if (sensor->product != IdentifiersInForce().trkprim) {
        return Complain(console,
                        "the sensor " + Quoted(invocation.serial) + " is a " +
                            ModelName(sensor->product) + "; record reads TRKPRIM sensors only",
                        kExitFailure);
    }

    // Opened as the recorder opens it: its command interface is slot 1 whatever the order.
    DeviceConnection connection;
    if (const auto failure =
            OpenSensor(services, connection, sensor->serial, IdentifiersInForce().trkprim,
                       Placement::ByOutputReportLength)) {
        return CannotOpenSensor(console, invocation.serial, *failure);
    }
    if (!CanExchangeReports(connection.Command())) {
        return Complain(console,
                        "the command interface of the sensor " + Quoted(invocation.serial) +
                            " cannot be opened",
                        kExitFailure);
    }

    // Before the file is made, so that Ctrl+C from now on ends it properly.
    const StopSignals stopSignals;
    recorder::RecordingSession session(connection);
    if (invocation.outputPath) {
        const std::string& path = *invocation.outputPath;
        const std::error_code error =
            recorder::RecordFile::Create(platform::PathFromUtf8(path), ExistingOutput(invocation));
        if (error == std::errc::file_exists) {
            return OutputExists(console, path);
        }
        if (error) {
            return FileProblem(console, "cannot create " + RecordFileName(path), error);
        }
        if (const std::error_code error = session.OpenRecordFile(platform::PathFromUtf8(path))) {
            return FileProblem(console, "cannot open " + RecordFileName(path), error);
        }
    }

    // A sensor that does not answer shows in the lines, as in the recorder; one that was
    // unplugged ends the run.
    static_cast<void>(SendModeReport(connection.Command(), 0));
    SensorPresence presence(services, invocation.serial);
    const std::int64_t count = invocation.count.value_or(1);
    ProgressLine progress(
        console.err, invocation.outputPath && ShowsProgress(console.errIsTerminal,
                                                            Duration(count, invocation.interval)));
    std::error_code writeError;
    bool sensorGone = false;
    std::int64_t samples = 0;  // taken and written
    const auto step = [&] {
        if (!presence.StillPresent()) {
            sensorGone = true;
            return false;
        }
        const recorder::RecordingTick tick = session.Tick();
        if (invocation.outputPath) {
            writeError = tick.writeFailure;
            if (writeError) {
                return false;
            }
            ++samples;
            progress.Update(samples, Duration(count - samples, invocation.interval),
                            std::chrono::steady_clock::now());
            return true;
        }
        console.out << recorder::BuildRecordLine(tick.record, recorder::RecordLineStyle::Console)
                    << std::flush;
        ++samples;
        return static_cast<bool>(console.out);
    };
    const bool stopped =
        RunCountedTicks(invocation.interval, count, step, StopSignals::StopRequested);
    progress.Finish(samples);
    if (!writeError) {
        writeError = session.CloseRecordFile();
    }

    if (writeError) {
        return FileProblem(console, "writing " + RecordFileName(*invocation.outputPath) + " failed",
                           writeError);
    }
    if (sensorGone) {
        return SensorWentAway(console, invocation.serial, samples, "sample");
    }
    // Also when the reader of the lines stalled, and the signal ended the wait for it.
    if (stopped || (!console.out && StopSignals::StopRequested())) {
        return StopSignals::InterruptedStatus();
    }
    return console.out ? kExitSuccess : kExitFailure;
}

}  // namespace tarvik::cli
