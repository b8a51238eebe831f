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
    AccelSample sample;
    RecordingTick tick;
    tick.sampled = ReadAcceleration(connection_.Command(), sample);
    tick.silenceBegan = answering_ && !tick.sampled;
    answering_ = tick.sampled;
    if (!tick.sampled) {
        return tick;
    }
    tick.record = MakeSampleRecord(time, sample);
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
