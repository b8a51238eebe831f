/*
 * Fills the header of a report log from the sensor's list entry, the serial and the local time,
 * and asks the sensor itself for its range and bandwidth.
 */
#include "tools/tarvik/sensor_log_header.h"

#include <optional>
#include <string_view>

#include "sensor/protocol.h"
#include "sensor/sensor_model.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kNoText = "N/A";

}  // namespace

report_log::ReportLogHeader LogHeaderOfSensor(const SensorListEntry& sensor, std::string serial,
                                              const DeviceConnection& connection) {
    report_log::ReportLogHeader header;
    header.modelId = sensor.product;
    header.serial = std::move(serial);
    header.writtenAt = report_log::LocalTimeNow();
    const std::optional<SensorModel> model = ModelOfProduct(sensor.product);
    // Without a known model the codes cannot be turned into texts, and without a usable command
    // interface they cannot be read; both texts then stay as the new header has them.
    if (model && CanExchangeReports(connection.Command())) {
        const RangeAndBandwidth settings = ReadRangeAndBandwidth(connection.Command(), *model);
        header.rangeText = RangeText(*model, settings.rangeCode).value_or(kNoText);
        header.bandwidthText = BandwidthText(*model, settings.bandwidthCode).value_or(kNoText);
    }
    return header;
}

}  // namespace tarvik::cli
