#include "recorder/record_file.h"
#include "recorder/record_line.h"
#include "recorder/recording_session.h"
#include "sensor/file_error_text.h"
#include "sensor/identifiers.h"
#include "sensor/protocol.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/counted_ticks.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

namespace {

// `failure` names what failed, e.g. "cannot open the record file 'x.csv'".
int FileProblem(const Console& console, const std::string& failure, std::error_code error) {
    return Complain(console, failure + ": " + DescribeFileError(error), kExitFailure);
}

std::string RecordFileName(const std::string& path) {
    return "the record file '" + path + "'";
}

}  // namespace

int RecordCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console) {
    const std::optional<SensorListEntry> sensor = FindSensor(services, invocation.serial);
    if (!sensor) {
        return NoSuchSensor(console, invocation.serial);
    }
    if (sensor->product != PRODUCT_ID_TRKPRIM) {
        return Complain(console,
                        "the sensor '" + invocation.serial + "' is a " +
                            ModelName(sensor->product) + "; record reads TRKPRIM sensors only",
                        kExitFailure);
    }

    // Opened as the recorder opens it: its command interface is slot 1 whatever the order.
    DeviceConnection connection;
    if (const auto failure = OpenSensor(services, connection, sensor->serial, PRODUCT_ID_TRKPRIM,
                                        Placement::ByOutputReportLength)) {
        return CannotOpenSensor(console, invocation.serial, *failure);
    }
    if (!CanExchangeReports(connection.Command())) {
        return Complain(
            console,
            "the command interface of the sensor '" + invocation.serial + "' cannot be opened",
            kExitFailure);
    }

    recorder::RecordingSession session(connection);
    if (invocation.outputPath) {
        const std::string& path = *invocation.outputPath;
        if (const std::error_code error = recorder::RecordFile::Create(path)) {
            return FileProblem(console, "cannot create " + RecordFileName(path), error);
        }
        if (const std::error_code error = session.OpenRecordFile(path)) {
            return FileProblem(console, "cannot open " + RecordFileName(path), error);
        }
    }

    // A sensor that does not answer shows in the lines, as in the recorder.
    static_cast<void>(SendModeReport(connection.Command(), 0));
    std::error_code writeError;
    RunCountedTicks(invocation.interval, invocation.count.value_or(1), [&] {
        const recorder::RecordingTick tick = session.Tick();
        if (invocation.outputPath) {
            writeError = tick.writeFailure;
            return !writeError;
        }
        console.out << recorder::BuildRecordLine(tick.record, recorder::RecordLineStyle::Console)
                    << std::flush;
        return static_cast<bool>(console.out);
    });
    if (!writeError) {
        writeError = session.CloseRecordFile();
    }

    if (writeError) {
        return FileProblem(console, "writing " + RecordFileName(*invocation.outputPath) + " failed",
                           writeError);
    }
    return console.out ? kExitSuccess : kExitFailure;
}

}  // namespace tarvik::cli
