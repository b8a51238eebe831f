/*
 * Drives a sampling run from the first tick to the exit status. The step asks for the sensor's
 * presence, lets the caller's tick do the work, adds up the lines and updates the progress; its
 * false result ends the ticking. Why it ended is kept in variables the step shares with the code
 * after the loop, which closes the output and then picks the status.
 */
#include "tools/tarvik/sampling_run.h"

#include "tools/tarvik/counted_ticks.h"
#include "tools/tarvik/progress_line.h"
#include "tools/tarvik/sensor_presence.h"
#include "tools/tarvik/stop_signals.h"

namespace tarvik::cli {

int RunSampling(platform::DeviceServices& services, const Invocation& invocation,
                const Console& console, const SamplingRun& run) {
    SensorPresence presence(services, invocation.serial);
    // Shown only with an output path, with a terminal on standard error, and for a run that is
    // long enough or of unknown length.
    ProgressLine progress(
        console.err, invocation.outputPath &&
                         ShowsProgress(console.errIsTerminal, Duration(run.count, run.period)));
    std::error_code writeError;
    bool sensorGone = false;
    std::int64_t taken = 0;
    const auto step = [&] {
        const SamplingTick tick = run.tick(presence.StillPresent(), taken);
        if (tick.sensorGone) {
            sensorGone = true;
            return false;
        }
        if (tick.writeFailure) {
            writeError = tick.writeFailure;
            return false;
        }
        taken += tick.taken;
        // With 100 of 750 lines in at 8 ms each, 650 * 8 = 5200 ms are left.
        progress.Update(taken, Duration(run.count - taken, run.period),
                        std::chrono::steady_clock::now());
        return console.out && taken < run.count;
    };
    run.begin();
    const bool stopped =
        RunCountedTicks(run.period, run.tickLimit, step, StopSignals::StopRequested);
    // Comes before the messages below, so that they start on a line of their own.
    progress.Finish(taken);
    // The output is closed however the run ended. A failure while writing takes precedence over
    // one while closing, being the earlier cause.
    const std::error_code closeError = run.close(static_cast<bool>(writeError));
    if (!writeError) {
        writeError = closeError;
    }

    if (writeError) {
        return FileProblem(console, "writing " + run.outputName + " failed", writeError);
    }
    if (sensorGone) {
        return SensorWentAway(console, invocation.serial, taken, run.item);
    }
    // Also when the reader of the lines stalled, and the signal ended the wait for it.
    if (stopped || (!console.out && StopSignals::StopRequested())) {
        return StopSignals::InterruptedStatus();
    }
    return console.out ? kExitSuccess : kExitFailure;
}

}  // namespace tarvik::cli
