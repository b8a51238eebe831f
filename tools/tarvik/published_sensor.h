#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "mqtt/report_batcher.h"
#include "platform/device_services.h"
#include "sensor/discovery.h"
#include "tools/tarvik/console.h"
#include "tools/tarvik/sensor_presence.h"
#include "trace/core/live_record_file.h"
#include "trace/core/measurement_session.h"

namespace tarvik::cli {

// One sensor that publish measures as capture does: a measurement session on its stream
// interface whose reports go into batches, each batch handed to `send` with the sensor's serial.
class PublishedSensor {
  public:
    using BatchSink = std::function<void(const mqtt::ReportBatch& batch)>;

    // Opens the sensor, whose presence `presence` watches with the others'; none, with the exit
    // status in `status` after the reason went to the console, when it cannot be used. `session` is
    // when the run began.
    static std::unique_ptr<PublishedSensor> Open(platform::DeviceServices& services,
                                                 SensorPresence& presence,
                                                 const std::string& serial,
                                                 mqtt::WallClock::time_point session,
                                                 const Console& console, int& status);

    // Before the first tick: the run's first report is one made from now on.
    void BeginRun() { session_.BeginRun(); }

    // One tick at `now`: takes the sensor's reports (at most what a run of `count` still wants)
    // and hands every finished batch to `send`. False once the sensor went away.
    bool Tick(std::int64_t count, mqtt::WallClock::time_point now, const BatchSink& send,
              const Console& console);

    // Hands the reports gathered so far to `send`.
    void Flush(const BatchSink& send);

    const std::string& Serial() const { return serial_; }
    std::int64_t Taken() const { return taken_; }

  private:
    PublishedSensor(SensorPresence& presence, std::string serial)
        : serial_(std::move(serial)), presence_(presence) {}

    std::string serial_;
    DeviceConnection connection_;
    SensorPresence& presence_;      // of all the run's sensors
    trace::LiveRecordFile noFile_;  // publish records nothing on disk
    trace::MeasurementSession session_{nullptr, noFile_};
    std::unique_ptr<mqtt::ReportBatcher> batcher_;
    std::int64_t taken_ = 0;
};

}  // namespace tarvik::cli
