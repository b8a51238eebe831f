/*
 * Builds the text of a udev rules file: a comment for its reader, then one line for each of two
 * products of the same vendor.
 */
#include "tools/tarvik/udev_rule.h"

namespace tarvik::cli {

namespace {

// Four lower-case hex digits, as udev compares USB identifiers.
std::string UdevIdentifier(std::uint16_t identifier) {
    // Drops the two characters of the prefix: 0x0a1b would become 0a1b.
    return HexIdentifier(identifier).substr(2);
}

// ATTRS also matches attributes of parent devices, which is where a hidraw node's USB identifiers
// are found. The += keeps tags that other rules gave.
std::string RuleLine(std::uint16_t vendor, std::uint16_t product) {
    return "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + UdevIdentifier(vendor) +
           "\", ATTRS{idProduct}==\"" + UdevIdentifier(product) + "\", TAG+=\"uaccess\"\n";
}

}  // namespace

std::string UdevRuleText(const SensorIdentifiers& identifiers) {
    return "# Tarvik acceleration sensors: give the user logged in at the seat read and write "
           "access to\n"
           "# the sensors' HID interfaces. The file is numbered below 73 so that the seat rules, "
           "which turn\n"
           "# the \"uaccess\" tag into access rights, see the tag.\n" +
           RuleLine(identifiers.vendor, identifiers.trkprim) +
           RuleLine(identifiers.vendor, identifiers.trkbas);
}

}  // namespace tarvik::cli
