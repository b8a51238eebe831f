/*
 * Prints a sensor's live reports as lines of three tab-separated values, in raw counts or in an
 * acceleration unit. For a unit, StreamScale first works out the scale from the model, the range
 * set on the sensor and its calibration; without one the command ends before any report is taken.
 * RunSampling then calls the tick, which takes reports from the measurement session and turns each
 * into a line. The scale is worked out once, so a range changed during the run is not followed.
 */
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "report_log/acceleration_csv.h"
#include "sensor/acceleration_scale.h"
#include "sensor/protocol.h"
#include "sensor/sensor_model.h"
#include "system/printable_text.h"
#include "tools/tarvik/calibrated_scale.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/sampling_run.h"
#include "tools/tarvik/sensor_lookup.h"
#include "tools/tarvik/sensor_opening.h"
#include "tools/tarvik/stop_signals.h"
#include "tools/tarvik/stream_run.h"
#include "trace/core/live_record_file.h"
#include "trace/core/measurement_session.h"

namespace tarvik::cli {

namespace {

// The scale of the sensor's stream at the range it is set to now, from its model's centre,
// with its calibration; none, after the reason, where only counts can be shown.
std::optional<AccelerationScale> StreamScale(const DeviceConnection& connection,
                                             const SensorListEntry& sensor, AccelerationUnit unit,
                                             const std::string& serial, const Console& console) {
    // An unknown model leaves the centre at 0 and the range without a text. A known model whose
    // command interface cannot exchange reports lacks only the range. Either way Nominal is handed
    // an empty range text, and the KnowsG check decides.
    const std::optional<SensorModel> model = ModelOfProduct(sensor.product);
    std::optional<std::string_view> rangeText;
    double zero = 0;
    if (model) {
        zero = StreamCentreValue(*model);
        if (CanExchangeReports(connection.Command())) {
            const int code = ReadRangeAndBandwidth(connection.Command(), *model).rangeCode;
            rangeText = RangeText(*model, code);
        }
    }
    const AccelerationScale nominal =
        AccelerationScale::Nominal(model, rangeText.value_or(""), {zero, zero, zero});
    if (!nominal.KnowsG()) {
        Complain(console,
                 "the sensor " + system::Quoted(serial) +
                     " can be streamed in counts only: " + nominal.WhyCountsOnly(),
                 kExitFailure);
        return std::nullopt;
    }
    AccelerationScale scale = WithCalibration(nominal, serial, console);
    // The range text is used without a test of its own: this line counts on KnowsG being true only
    // where a range text was found.
    Complain(console, ScaleNote(unit, scale, *rangeText), kExitSuccess);
    return scale;
}

// One report's line: raw counts as they came, or the values in the unit.
void AppendStreamLine(std::string& line, const StreamSample& counts, AccelerationUnit unit,
                      const std::optional<AccelerationScale>& scale) {
    // The three fields are put in an array so that the axis number can pick both the count and its
    // scale. Without a scale, counts of 2048, 2050 and 2046 become "2048", "2050" and "2046" with
    // tabs between them.
    const std::uint16_t raw[] = {counts.x, counts.y, counts.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0) {
            line += '\t';
        }
        if (scale) {
            report_log::AppendAccelerationValue(line, scale->Acceleration(axis, raw[axis], unit),
                                                unit);
        } else {
            line += std::to_string(raw[axis]);
        }
    }
    line += '\n';
}

}  // namespace

int StreamCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console) {
    DeviceConnection connection;
    SensorListEntry sensor;
    if (const auto status = OpenNamedSensor(services, invocation.serial, console, SensorOpening(),
                                            connection, sensor)) {
        return *status;
    }
    const AccelerationUnit unit = invocation.unit.value_or(AccelerationUnit::Counts);
    std::optional<AccelerationScale> scale;
    if (unit != AccelerationUnit::Counts) {
        // The scale stays empty for counts, and AppendStreamLine takes that as the sign to print
        // them raw. For another unit an empty scale means failure, already explained to the user.
        scale = StreamScale(connection, sensor, unit, invocation.serial, console);
        if (!scale) {
            return kExitFailure;
        }
    }

    // From here on Ctrl+C, SIGTERM and SIGHUP end the run with 128 plus the signal's number.
    const StopSignals stopSignals;
    // The session as capture uses it, with nothing to record: it takes every report once.
    trace::LiveRecordFile noFile;
    // The session is given the file by name, so noFile is declared first and is destroyed after
    // it.
    trace::MeasurementSession session(nullptr, noFile);
    session.SetStream(connection.Stream(), connection.caps.inputReportByteLength);
    // Without a count the command prints a single report.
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
        // The tick is told how many reports are still wanted, so that one bringing several does
        // not run past the count: with 8 of 10 taken, 2 are still wanted.
        const trace::MeasurementTick tick = session.Tick(ReportsStillWanted(count, taken));
        std::string lines;
        for (const trace::MeasuredReport& report : tick.reports) {
            AppendStreamLine(lines, report.counts, unit, scale);
        }
        // All lines of a tick go out in one write and are flushed, so a reader at the end of a
        // pipe is not kept waiting. A loss is told after the lines of the tick in which it was
        // noticed.
        console.out << lines << std::flush;
        TellLoss(console, tick.lostReports);
        return SamplingTick::Took(static_cast<std::int64_t>(tick.reports.size()));
    };
    // Nothing was opened for writing, so there is nothing to close and no error to give.
    run.close = [](bool) { return std::error_code(); };
    return RunSampling(services, invocation, console, run);
}

}  // namespace tarvik::cli
