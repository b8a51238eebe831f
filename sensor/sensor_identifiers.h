#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sensor/identifiers.h"

namespace tarvik {

// The USB identifiers that make an interface one of our sensors: the built-in ones unless a
// configuration file names others.
struct SensorIdentifiers {
    std::uint16_t vendor = SENSOR_VENDOR_ID;
    std::uint16_t trkprim = PRODUCT_ID_TRKPRIM;
    std::uint16_t trkbas = PRODUCT_ID_TRKBAS;

    friend bool operator==(const SensorIdentifiers&, const SensorIdentifiers&) = default;
};

// What a configuration file gives: the identifiers, or an error "FILE:LINE: problem".
struct IdentifiersParse {
    std::optional<SensorIdentifiers> identifiers;
    std::string error;
};

// Reads the text of a configuration file named `fileName`: `#` comments, blank lines and
// `key = value` lines with the keys `vendor`, `trkprim` and `trkbas`, each at most once, the
// values in hex with 0x or decimal from 1 to 0xFFFF; a decimal number has no leading zero. A
// byte-order mark at the start is skipped. A key left out keeps its built-in value.
// An unknown key, a bad value, a key given twice or the two models given one product is an
// error, and then no identifier of the file applies.
IdentifiersParse ParseSensorIdentifiers(std::string_view text, std::string_view fileName);

// "0x1209", as lsusb and the udev rule write identifiers.
std::string HexIdentifier(std::uint16_t identifier);

}  // namespace tarvik
