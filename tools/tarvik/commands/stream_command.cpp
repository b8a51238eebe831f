#include <chrono>
#include <cstdint>
#include <limits>

#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/counted_ticks.h"
#include "tools/tarvik/sensor_presence.h"
#include "tools/tarvik/stop_signals.h"
#include "tools/tarvik/stream_opening.h"
#include "tools/tarvik/stream_run.h"
#include "trace/core/live_record_file.h"
#include "trace/core/measurement_session.h"

namespace tarvik::cli {

int StreamCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console) {
    DeviceConnection connection;
    SensorListEntry sensor;
    if (const auto status =
            OpenSensorStream(services, invocation.serial, console, connection, sensor)) {
        return *status;
    }

    // From here on Ctrl+C, SIGTERM and SIGHUP end the run with 128 plus the signal's number.
    const StopSignals stopSignals;
    // The session as capture uses it, with nothing to record: it takes every report once.
    trace::LiveRecordFile noFile;
    trace::MeasurementSession session(nullptr, noFile);
    session.SetStream(connection.Stream(), connection.caps.inputReportByteLength);
    SensorPresence presence(services, invocation.serial);
    bool sensorGone = false;
    const std::int64_t count = invocation.count.value_or(1);
    std::int64_t reports = 0;
    session.BeginRun();
    const auto step = [&] {
        if (!presence.StillPresent()) {
            sensorGone = true;
            return false;
        }
        const trace::MeasurementTick tick = session.Tick(ReportsStillWanted(count, reports));
        for (const trace::MeasuredReport& report : tick.reports) {
            console.out << report.counts.x << '\t' << report.counts.y << '\t' << report.counts.z
                        << '\n';
        }
        console.out << std::flush;
        TellLoss(console, tick.lostReports);
        reports += static_cast<std::int64_t>(tick.reports.size());
        return console.out && reports < count;
    };
    const bool stopped =
        RunCountedTicks(std::chrono::milliseconds(trace::kTickPeriodMs),
                        std::numeric_limits<std::int64_t>::max(), step, StopSignals::StopRequested);
    if (sensorGone) {
        return SensorWentAway(console, invocation.serial, reports, "report");
    }
    // Also when the reader of the lines stalled, and the signal ended the wait for it.
    if (stopped || (!console.out && StopSignals::StopRequested())) {
        return StopSignals::InterruptedStatus();
    }
    return console.out ? kExitSuccess : kExitFailure;
}

}  // namespace tarvik::cli
