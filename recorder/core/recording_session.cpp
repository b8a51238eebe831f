#include "recorder/core/recording_session.h"

#include <ctime>

#include "sensor/protocol.h"

namespace tarvik::recorder {

RecordingSession::RecordingSession(const DeviceConnection& connection) : connection_(connection) {}

std::error_code RecordingSession::OpenRecordFile(const std::filesystem::path& path) {
    return file_.OpenForAppend(path);
}

std::error_code RecordingSession::CloseRecordFile() {
    return file_.Close();
}

RecordingTick RecordingSession::Tick() {
    // One time stamp for the row and the line.
    const ClockTime time = LocalClockTime(std::time(nullptr));
    // A failed read leaves the last sample, which the row then repeats.
    static_cast<void>(ReadAcceleration(connection_.Command(), lastSample_));

    RecordingTick tick;
    tick.record = MakeSampleRecord(time, lastSample_);
    tick.cells = BuildListCells(tick.record);
    if (file_.IsOpen()) {
        if (const std::error_code error = file_.AppendLine(BuildRecordLine(tick.record))) {
            // Told once: what closing adds after the first failure is left unsaid.
            static_cast<void>(file_.Close());
            tick.writeFailure = error;
        }
    }
    return tick;
}

}  // namespace tarvik::recorder
