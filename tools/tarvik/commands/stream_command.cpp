#include <chrono>
#include <cstdint>
#include <limits>

#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/sampling_run.h"
#include "tools/tarvik/sensor_opening.h"
#include "tools/tarvik/stop_signals.h"
#include "tools/tarvik/stream_run.h"
#include "trace/core/live_record_file.h"
#include "trace/core/measurement_session.h"

namespace tarvik::cli {

int StreamCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console) {
    DeviceConnection connection;
    SensorListEntry sensor;
    if (const auto status = OpenNamedSensor(services, invocation.serial, console, SensorOpening(),
                                            connection, sensor)) {
        return *status;
    }

    // From here on Ctrl+C, SIGTERM and SIGHUP end the run with 128 plus the signal's number.
    const StopSignals stopSignals;
    // The session as capture uses it, with nothing to record: it takes every report once.
    trace::LiveRecordFile noFile;
    trace::MeasurementSession session(nullptr, noFile);
    session.SetStream(connection.Stream(), connection.caps.inputReportByteLength);
    const std::int64_t count = invocation.count.value_or(1);
    SamplingRun run;
    run.period = std::chrono::milliseconds(trace::kTickPeriodMs);
    run.count = count;
    run.tickLimit = std::numeric_limits<std::int64_t>::max();  // a tick may take several reports
    run.item = "report";
    run.begin = [&] { session.BeginRun(); };
    run.tick = [&](bool stillPresent, std::int64_t taken) {
        if (!stillPresent) {
            return SamplingTick::SensorGone();
        }
        const trace::MeasurementTick tick = session.Tick(ReportsStillWanted(count, taken));
        for (const trace::MeasuredReport& report : tick.reports) {
            console.out << report.counts.x << '\t' << report.counts.y << '\t' << report.counts.z
                        << '\n';
        }
        console.out << std::flush;
        TellLoss(console, tick.lostReports);
        return SamplingTick::Took(static_cast<std::int64_t>(tick.reports.size()));
    };
    run.close = [](bool) { return std::error_code(); };
    return RunSampling(services, invocation, console, run);
}

}  // namespace tarvik::cli
