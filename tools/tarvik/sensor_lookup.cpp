/*
 * Looks sensors up by serial and answers small questions about them: whether an interface can
 * exchange reports, and what a product is called. Each lookup lists the attached sensors anew, so
 * its answer holds for that moment only.
 */
#include "tools/tarvik/sensor_lookup.h"

#include <cstdio>

#include "sensor/sensor_model.h"
#include "system/utf8_text.h"

namespace tarvik::cli {

std::optional<SensorListEntry> FindSensor(platform::DeviceServices& services,
                                          std::string_view serial) {
    const std::optional<std::u16string> wanted = system::Utf8ToUtf16(serial);
    // Listed serials are UTF-16; text that is not UTF-8, or is empty, can match none of them, so
    // nothing is listed.
    if (!wanted || wanted->empty()) {
        return std::nullopt;
    }
    SensorList list;
    EnumerateSensors(services, ModelFilter::AnyProduct, list);
    for (const SensorListEntry& entry : list) {
        if (!entry.serial.empty() && entry.serial == *wanted) {
            return entry;
        }
    }
    return std::nullopt;
}

bool CanExchangeReports(platform::HidInterface* handle) {
    return handle != nullptr && handle->Caps().has_value();
}

std::string ModelName(std::uint16_t product) {
    const std::optional<SensorModel> model = ModelOfProduct(product);
    if (model == SensorModel::TRKPRIM) {
        return "TRKPRIM";
    }
    if (model == SensorModel::TRKBAS) {
        return "TRKBAS";
    }
    // Room for "0x", four digits and the terminating null, 7 characters; product 171 gives
    // "0x00ab".
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", product);
    return text;
}

}  // namespace tarvik::cli
