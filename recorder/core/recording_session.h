#pragma once

#include <filesystem>
#include <system_error>

#include "recorder/core/record_file.h"
#include "recorder/core/record_line.h"
#include "sensor/discovery.h"
#include "sensor/sensor_records.h"

namespace tarvik::recorder {

// What one tick gives its viewers.
struct RecordingTick {
    // False when the sensor did not answer: the tick then shows and records nothing.
    bool sampled = false;
    // The first tick of a silence: the sensor answered before (or never yet) and now does not.
    bool silenceBegan = false;
    SampleRecord record;  // the sample with its time and angles, for a console line
    ListCells cells;      // the list row
    // Why the record file could not take its lines; set once, in the tick that found it.
    std::error_code writeFailure;
};

// One recording, without a window: each tick reads the sensor and, when it answered, appends
// its line to the record file when one is open and says what to show. A tick whose read failed
// makes up nothing: no row and no line, and the first of a silence says so. A write failure
// closes the file and is told once; the rows go on.
//
// While a run's tick is going, only the tick thread uses the session; the record file is
// opened before the tick starts and closed after it has stopped.
class RecordingSession {
  public:
    // Reads the command interface of `connection`, which must outlive the session and may be
    // reopened only while no tick runs.
    explicit RecordingSession(const DeviceConnection& connection);

    // Opens an existing record file; from the next tick on each tick appends its line.
    std::error_code OpenRecordFile(const std::filesystem::path& path);

    // Closes the record file if it is open; returns a failure of its lines not yet told.
    std::error_code CloseRecordFile();

    RecordingTick Tick();

  private:
    const DeviceConnection& connection_;
    RecordFile file_;
    bool answering_ = true;  // the last read succeeded, or none was made
};

}  // namespace tarvik::recorder
