/*
 * Measures one sensor for publishing and gathers its reports into batches. Open checks the serial,
 * opens the device, hands its stream to the measurement session and creates the batcher, so an
 * object that Open returned has everything Tick and Flush use. Each Tick passes the sensor's
 * presence to the session, takes the new reports and gives them to the batcher, which returns a
 * batch when one is finished. Flush sends what the batcher still holds, and is also called when
 * the sensor goes away.
 */
#include "tools/tarvik/published_sensor.h"

#include "mqtt/serial_names.h"
#include "system/printable_text.h"
#include "tools/tarvik/sensor_log_header.h"
#include "tools/tarvik/sensor_lookup.h"
#include "tools/tarvik/sensor_opening.h"
#include "tools/tarvik/stream_run.h"

namespace tarvik::cli {

std::unique_ptr<PublishedSensor> PublishedSensor::Open(platform::DeviceServices& services,
                                                       SensorPresence& presence,
                                                       const std::string& serial,
                                                       mqtt::WallClock::time_point session,
                                                       const Console& console, int& status) {
    if (!mqtt::IsUsableSerial(serial)) {
        status = Complain(console,
                          "cannot publish the sensor " + system::Quoted(serial) +
                              ": a topic level takes 1 to 64 letters, digits, '-', '_' and '.'",
                          kExitFailure);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. The early return below
    // destroys the sensor together with its connection.
    std::unique_ptr<PublishedSensor> sensor(new PublishedSensor(presence, serial));
    SensorListEntry entry;
    if (const auto failed = OpenNamedSensor(services, serial, console, SensorOpening(),
                                            sensor->connection_, entry)) {
        status = *failed;
        return nullptr;
    }
    sensor->session_.SetStream(sensor->connection_.Stream(),
                               sensor->connection_.caps.inputReportByteLength);
    // Only the range and bandwidth texts are taken from this header, so a batch carries the same
    // texts as a log of the sensor would.
    const report_log::ReportLogHeader header =
        LogHeaderOfSensor(entry, serial, sensor->connection_);
    mqtt::ReportBatch identity;
    identity.serial = serial;
    identity.model = ModelName(entry.product);
    identity.device = entry.product;
    identity.rangeText = header.rangeText;
    identity.bandwidthText = header.bandwidthText;
    identity.session = session;
    sensor->batcher_ = std::make_unique<mqtt::ReportBatcher>(std::move(identity));
    return sensor;
}

bool PublishedSensor::Tick(std::int64_t count, mqtt::WallClock::time_point now,
                           const BatchSink& send, const Console& console) {
    // Told to the session before its tick, so that this same tick can already answer that the
    // sensor is gone.
    if (!presence_.StillPresent(serial_)) {
        session_.SetSensorGone(true);
    }
    const trace::MeasurementTick tick = session_.Tick(ReportsStillWanted(count, taken_));
    if (tick.sensorGone) {
        // Reports of earlier ticks may still wait in an unfinished batch; they are sent before the
        // caller learns of the end.
        Flush(send);
        return false;
    }
    // The tick's reports were made 8 ms apart, the newest about now.
    const std::size_t reports = tick.reports.size();
    for (std::size_t i = 0; i < reports; ++i) {
        const trace::MeasuredReport& report = tick.reports[i];
        // With three reports at 8 ms, the first was made at now - 16 ms, the second at now - 8 ms
        // and the last at now. The index stays below the count, so the unsigned subtraction cannot
        // wrap.
        const auto made = now - std::chrono::milliseconds(trace::kTickPeriodMs) *
                                    static_cast<long>(reports - 1 - i);
        if (auto batch = batcher_->Add(report.counter, report.counts, made)) {
            send(*batch);
        }
    }
    TellLoss(console, tick.lostReports);
    taken_ += static_cast<std::int64_t>(reports);
    return true;
}

void PublishedSensor::Flush(const BatchSink& send) {
    if (auto batch = batcher_->Flush()) {
        send(*batch);
    }
}

}  // namespace tarvik::cli
