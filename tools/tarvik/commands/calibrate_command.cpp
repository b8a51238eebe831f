/*
 * Calibrates an acceleration sensor against gravity by having the user lay it on known faces, then
 * stores per-axis offsets and gains under its serial. CalibrateCommand first makes the checks that
 * need no sensor, then opens the device, gets a nominal scale and hands both to TakeFaces. There
 * each report is converted to g and fed to FaceRun, which prompts for one face after another and
 * collects one mean reading for each. The solved calibration is shown, checked for plausibility
 * and written after the user agrees. Steps return an empty optional to go on, or an exit status
 * once the reason has been told.
 */
#include <cstdio>
#include <istream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "sensor/calibration_file.h"
#include "sensor/face_capture.h"
#include "sensor/protocol.h"
#include "sensor/sensor_model.h"
#include "sensor/six_position_solver.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "tools/tarvik/calibration_storing.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/sampling_run.h"
#include "tools/tarvik/sensor_lookup.h"
#include "tools/tarvik/sensor_opening.h"
#include "tools/tarvik/stop_signals.h"
#include "tools/tarvik/stream_run.h"
#include "trace/core/live_record_file.h"
#include "trace/core/measurement_session.h"
#include "trace/core/zero_points.h"

namespace tarvik::cli {

namespace {

// Below this range a sensor's ±1 g reaches the end of its scale, and a reading that clips would
// be taken for a gain.
constexpr double kLeastRangeG = 1.5;

// Assumes one report per tick. With a tick period of 8 ms this would be 1000 / 8 = 125 reports per
// second.
constexpr double kReportsPerSecond = 1000.0 / trace::kTickPeriodMs;

// The text is cut to 31 characters, which is ample for readings, offsets and gains of a few g.
std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Turns a count of reports into whole seconds by rounding: at 125 reports per second, 250 reports
// read "2 s", while fewer than 62 read "0 s".
std::string Seconds(std::size_t reports) {
    return Fixed(static_cast<double>(reports) / kReportsPerSecond, 0) + " s";
}

std::string ReadingText(const AccelerationG& reading) {
    return "X " + Fixed(reading[0], 4) + " g, Y " + Fixed(reading[1], 4) + " g, Z " +
           Fixed(reading[2], 4) + " g";
}

// The sensor's scale in nominal g, or the exit status after the reason why there is none.
std::optional<int> NominalScale(const Console& console, const std::string& serial,
                                const SensorListEntry& sensor, DeviceConnection& connection,
                                std::optional<AccelerationScale>& scale) {
    const std::string name = "the sensor " + system::Quoted(serial);
    platform::HidInterface* command = connection.Command();
    if (!CanExchangeReports(command)) {
        return Complain(console, "the command interface of " + name + " cannot be opened",
                        kExitFailure);
    }
    // The dereference relies on CalibrateCommand having refused products without a known model
    // while the sensor was being opened.
    const SensorModel model = *ModelOfProduct(sensor.product);
    const int rangeCode = ReadRangeAndBandwidth(command, model).rangeCode;
    const std::string rangeText(RangeText(model, rangeCode).value_or(""));
    const std::optional<trace::ZeroPoints> zero =
        trace::ZeroPointsForMeasuring(sensor.product, command);
    // The nominal scale is used even if the sensor already has a stored calibration, so the new
    // offsets and gains are solved from readings that no earlier calibration has changed.
    scale = AccelerationScale::Nominal(model, rangeText,
                                       {double(zero->x), double(zero->y), double(zero->z)});
    // This must come before the range check below, which dereferences RangeInG and so needs a
    // range whose size in g is known.
    if (!scale->KnowsG()) {
        return Complain(console,
                        "cannot calibrate " + name + ": " + scale->WhyCountsOnly() +
                            " (range code " + std::to_string(rangeCode) + ")",
                        kExitFailure);
    }
    // A 1 G range is refused because 1 < 1.5, and a 2 G range passes.
    if (*RangeInG(model, rangeText) < kLeastRangeG) {
        return Complain(console,
                        "cannot calibrate " + name + " at " + rangeText +
                            ", where ±1 g reaches the end of the scale: set a range of 2 G or "
                            "more with set-range first",
                        kExitFailure);
    }
    return std::nullopt;
}

// Takes the faces one after the other from the sensor's stream, telling the user what to do.
class FaceRun {
  public:
    // The console is kept by reference and must outlive this object. The faces are taken in the
    // order given, and Means() follows the same order.
    FaceRun(const Console& console, std::vector<CalibrationFace> faces,
            const FaceCaptureTiming& timing)
        : console_(console), faces_(std::move(faces)), timing_(timing) {}

    // Must run before Add or Current, since both dereference capture_, which is empty until the
    // first face is asked for.
    void Begin() { AskFor(0); }

    // Takes one reading; false once every face is taken or one was given up.
    bool Add(const AccelerationG& reading) {
        switch (capture_->Add(reading)) {
            case FaceCapture::Step::Steady:
                Tell("  still: averaging for " + Seconds(timing_.averagedReports));
                break;
            case FaceCapture::Step::Moved:
                Tell("  moved: waiting until it is still again");
                break;
            case FaceCapture::Step::Done:
                // The number of means is also the index of the next face. After the first of six
                // faces the size is 1, so AskFor(1) announces "Face 2 of 6". After the sixth the
                // sizes match and the run is over.
                means_.push_back(capture_->Mean());
                Tell("  taken: " + ReadingText(capture_->Mean()));
                if (means_.size() == faces_.size()) {
                    return false;
                }
                AskFor(means_.size());
                break;
            case FaceCapture::Step::GaveUp:
                // Both endings return false, so this flag is what tells a face that was given up
                // from a finished run. The means taken so far stay in means_ but are not complete.
                gaveUp_ = true;
                return false;
            case FaceCapture::Step::Waiting:
            case FaceCapture::Step::Averaging:
                break;
        }
        return true;
    }

    bool GaveUp() const { return gaveUp_; }
    // The face asked for last. After giving up, that is the one that failed, because capture_ is
    // replaced only when the next face is asked for.
    CalibrationFace Current() const { return capture_->Face(); }
    const std::vector<AccelerationG>& Means() const { return means_; }

  private:
    void AskFor(std::size_t index) {
        const CalibrationFace face = faces_[index];
        // A fresh capture for each face, so no reading from the previous face or from turning the
        // sensor is carried over.
        capture_.emplace(face, timing_);
        Tell("Face " + std::to_string(index + 1) + " of " + std::to_string(faces_.size()) + ", " +
             std::string(FaceName(face)) + ": " + std::string(FaceInstruction(face)) +
             ", and hold it still.");
    }

    // Prompts go to the error stream and are flushed at once, because the user acts on them while
    // the run goes on. Standard output is left to the results.
    void Tell(const std::string& line) { console_.err << line << '\n' << std::flush; }

    const Console& console_;
    std::vector<CalibrationFace> faces_;
    FaceCaptureTiming timing_;
    std::optional<FaceCapture> capture_;
    std::vector<AccelerationG> means_;
    bool gaveUp_ = false;
};

// Reads the stream as capture does, in nominal g, until the run has every face; the exit status
// when it ended otherwise (a signal, the sensor gone, a face not taken in time).
std::optional<int> TakeFaces(platform::DeviceServices& services, const Invocation& invocation,
                             const Console& console, DeviceConnection& connection,
                             const AccelerationScale& scale, FaceRun& faces) {
    const StopSignals stopSignals;
    trace::LiveRecordFile noFile;
    trace::MeasurementSession session(nullptr, noFile);
    session.SetStream(connection.Stream(), connection.caps.inputReportByteLength);

    // The number of reports needed is unknown beforehand, as it depends on how soon the user holds
    // each face still. The count and tick limits are therefore set out of reach, and the tick
    // callback ends the run.
    const std::int64_t endless = std::numeric_limits<std::int64_t>::max();
    SamplingRun run;
    run.period = std::chrono::milliseconds(trace::kTickPeriodMs);
    run.count = endless;
    run.tickLimit = endless;
    run.item = "report";
    run.begin = [&] {
        faces.Begin();
        session.BeginRun();
    };
    run.tick = [&](bool stillPresent, std::int64_t taken) {
        // The session is told of the loss before its Tick, whose own sensorGone result then
        // decides whether the run stops.
        if (!stillPresent) {
            session.SetSensorGone(true);
        }
        const trace::MeasurementTick tick = session.Tick();
        if (tick.sensorGone) {
            return SamplingTick::SensorGone();
        }
        // Lost reports are told to the user but do not restart the face being taken.
        TellLoss(console, tick.lostReports);
        for (const trace::MeasuredReport& report : tick.reports) {
            const AccelerationG reading{
                scale.Acceleration(0, report.counts.x, AccelerationUnit::G),
                scale.Acceleration(1, report.counts.y, AccelerationUnit::G),
                scale.Acceleration(2, report.counts.z, AccelerationUnit::G)};
            // Returning from inside the loop drops the remaining reports of this tick, so FaceRun
            // gets no reading after its last face. Reporting endless - taken brings the total to
            // exactly the requested count: after 1000 reports it is endless - 1000, and the sum
            // does not overflow.
            if (!faces.Add(reading)) {
                return SamplingTick::Took(endless - taken);  // ends the run
            }
        }
        return SamplingTick::Took(static_cast<std::int64_t>(tick.reports.size()));
    };
    // Nothing was written during the run, so closing has nothing to flush and reports no error.
    run.close = [](bool) { return std::error_code(); };
    const int status = RunSampling(services, invocation, console, run);
    if (status != kExitSuccess) {
        return status;
    }
    // Giving up ends the run through the same count as finishing does, so the status is success in
    // both cases and the flag has to be asked separately.
    if (faces.GaveUp()) {
        // The time named here comes from a default FaceCaptureTiming, which matches the default
        // one CalibrateCommand gives to FaceRun. If that timing ever changes, this message must
        // change with it.
        return Complain(console,
                        "the sensor did not lie still " + std::string(FaceName(faces.Current())) +
                            " within " + Seconds(FaceCaptureTiming().mostReports) +
                            "; nothing was stored",
                        kExitFailure);
    }
    return std::nullopt;
}

// Writes one name, a tab and a value per line to standard output, apart from the prompts. The
// residual line is left out when there is none, as for a zero-only run.
void ShowCalibration(const Console& console, const SensorCalibration& calibration,
                     std::optional<double> residualG) {
    constexpr const char* kAxes[] = {"x", "y", "z"};
    for (std::size_t axis = 0; axis < calibration.size(); ++axis) {
        console.out << kAxes[axis] << "_offset_g\t" << Fixed(calibration[axis].offsetG, 4) << '\n'
                    << kAxes[axis] << "_gain\t" << Fixed(calibration[axis].gain, 4) << '\n';
    }
    if (residualG) {
        console.out << "residual_g\t" << Fixed(*residualG, 4) << '\n';
    }
    console.out << std::flush;
}

// Blanks and a carriage return around the answer are ignored: " yes\r" has its first letter at 1
// and its last at 3, giving "yes". An empty or blank line, or a spelling not listed such as "yEs",
// counts as no.
bool IsYes(std::string answer) {
    const auto first = answer.find_first_not_of(" \t\r");
    const auto last = answer.find_last_not_of(" \t\r");
    answer = first == std::string::npos ? "" : answer.substr(first, last - first + 1);
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

}  // namespace

int CalibrateCommand(platform::DeviceServices& services, const Invocation& invocation,
                     const Console& console, std::istream& answers) {
    // The quoted form is for messages. Looking up the sensor and storing its calibration use the
    // serial as typed.
    const std::string serial = system::Quoted(invocation.serial);
    // Before anything is measured, so that no one turns a sensor for nothing.
    if (const std::string problem = SerialProblem(invocation.serial); !problem.empty()) {
        return Complain(console,
                        "the serial " + serial + " " + problem +
                            ", so no calibration "
                            "file can hold it",
                        kExitFailure);
    }
    const std::filesystem::path path = CalibrationFilePath();
    if (path.empty()) {
        return Complain(console,
                        "no place for the calibration file: neither XDG_CONFIG_HOME nor "
                        "HOME names a folder",
                        kExitFailure);
    }
    const std::string file = system::Quoted(system::Utf8FromPath(path));
    // Read this early for two reasons: a file that cannot be read stops the command before the
    // user turns the sensor, and a zero-only run needs the sensor's earlier calibration from it.
    const CalibrationFileReading existing = ReadCalibrationFile(path);
    if (!existing.error.empty()) {
        return Complain(console, existing.error + " (mend or remove the file, then calibrate)",
                        kExitFailure);
    }

    DeviceConnection connection;
    SensorListEntry sensor;
    SensorOpening opening;  // as capture opens it, so the stream is read the same way
    // Refusing unknown products here is what lets NominalScale dereference the model without a
    // check.
    opening.refuse = [&](const SensorListEntry& found) -> std::optional<int> {
        if (ModelOfProduct(found.product)) {
            return std::nullopt;
        }
        return Complain(console,
                        "the sensor " + serial + " is a product " + ModelName(found.product) +
                            " whose scale is unknown",
                        kExitFailure);
    };
    if (const auto status =
            OpenNamedSensor(services, invocation.serial, console, opening, connection, sensor)) {
        return *status;
    }
    std::optional<AccelerationScale> scale;
    if (const auto status = NominalScale(console, invocation.serial, sensor, connection, scale)) {
        return *status;
    }

    const std::vector<CalibrationFace> faces =
        invocation.zeroOnly ? std::vector<CalibrationFace>{CalibrationFace::ZUp}
                            : std::vector<CalibrationFace>(kSixFaces.begin(), kSixFaces.end());
    const FaceCaptureTiming timing;
    console.err << "Calibrating the sensor " << serial
                << (invocation.zeroOnly ? " (zero only)" : "") << ": lay it on "
                << (invocation.zeroOnly ? "its face" : "each of six faces in turn")
                << " on a level table. A face is taken once the sensor has held still on it for "
                << Seconds(timing.steadyReports) << ", averaged over "
                << Seconds(timing.averagedReports) << ". Ctrl+C ends without storing anything.\n";
    FaceRun run(console, faces, timing);
    if (const auto status = TakeFaces(services, invocation, console, connection, *scale, run)) {
        return *status;
    }
    connection = DeviceConnection();  // the sensor is free while the user answers

    SensorCalibration calibration;
    if (invocation.zeroOnly) {
        // A zero-only run measures one face, so the solver also gets the calibration already
        // stored for this serial, or a default one if there is none.
        const auto kept = existing.bySerial.find(invocation.serial);
        calibration =
            SolveZeroOnly(run.Means().front(),
                          kept != existing.bySerial.end() ? kept->second : SensorCalibration{});
        ShowCalibration(console, calibration, std::nullopt);
    } else {
        SixFaceReadings readings;
        // The six means fit because TakeFaces returns no status only when there is one for each
        // face asked for, and they arrive in the order of kSixFaces.
        std::copy(run.Means().begin(), run.Means().end(), readings.begin());
        calibration = SolveSixPositions(readings);
        ShowCalibration(console, calibration, LargestResidualG(calibration, readings));
    }
    // Checked after the values are shown, so the user can see the numbers behind a refusal. One
    // bad axis is enough to store nothing.
    for (const AxisCalibration& axis : calibration) {
        if (const std::string problem = AxisCalibrationProblem(axis); !problem.empty()) {
            return Complain(console,
                            "the result is not believable (" + problem + "); nothing was stored",
                            kExitFailure);
        }
    }

    console.err << "Store this calibration for " << serial << " in " << file << "? [y/N] "
                << std::flush;
    std::string answer;
    // End of input counts as no. The extra line break is then printed because no typed Enter has
    // ended the prompt's line. Declining is a normal outcome and exits with success.
    if (!std::getline(answers, answer) || !IsYes(answer)) {
        console.err << (answers ? "" : "\n") << "Nothing was stored.\n" << std::flush;
        return kExitSuccess;
    }
    // An empty text means the calibration was stored; otherwise it holds the reason, which becomes
    // the error message.
    if (const std::string problem = StoreCalibration(path, invocation.serial, calibration);
        !problem.empty()) {
        return Complain(console, problem + "; nothing was stored", kExitFailure);
    }
    console.err << "Stored the calibration of " << serial << " in " << file << ".\n" << std::flush;
    return kExitSuccess;
}

}  // namespace tarvik::cli
