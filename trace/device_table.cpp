/*
 * Turns an enumeration of sensors into a table and the matching box texts, and finds a chosen
 * sensor among them. Table and texts are filled in step, so one index serves both.
 */
#include "trace/device_table.h"

#include <cstdio>

#include "sensor/sensor_model.h"

namespace tarvik::trace {

namespace {

std::u16string Ascii(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string ModelTag(std::uint16_t product) {
    const std::optional<SensorModel> model = ModelOfProduct(product);
    if (model == SensorModel::TRKPRIM) {
        return u"TRKPRIM";
    }
    if (model == SensorModel::TRKBAS) {
        return u"TRKBAS";
    }
    // The prefix, four digits and the terminator take 7 bytes; a 16-bit product needs no more
    // digits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(product));
    return Ascii(hex);
}

// "TRKPRIM: <serial>", "TRKBAS: <serial>", or for another product of the vendor its identifier
// in four hexadecimal digits, "0x00AB: <serial>".
std::u16string SensorEntryText(const SensorIdentity& sensor) {
    return ModelTag(sensor.product) + u": " + sensor.serial;
}

}  // namespace

SensorListing ListSensors(const SensorList& sensors) {
    SensorListing listing;
    std::size_t next = 0;
    for (const SensorListEntry& sensor : sensors) {
        // Skipped without advancing next, so a sensor lacking a serial leaves no gap in the table.
        if (sensor.serial.empty()) {
            continue;
        }
        listing.table[next] = {sensor.product, sensor.serial};
        listing.entries.push_back(SensorEntryText(listing.table[next]));
        ++next;
    }
    return listing;
}

std::optional<int> FindEntry(const SensorListing& listing, const SensorIdentity& chosen) {
    // Bounded by the entries, not the table: an empty choice would otherwise equal the first
    // unused slot.
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        if (listing.table[i] == chosen) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace tarvik::trace
