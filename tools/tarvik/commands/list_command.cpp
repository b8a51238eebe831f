/*
 * Prints the model and serial of each sensor found, one per line, and exits with success even when
 * there is none.
 */
#include "system/utf8_text.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

int ListCommand(platform::DeviceServices& services, const Console& console) {
    SensorList list;
    const int found = EnumerateSensors(services, ModelFilter::AnyProduct, list);
    for (const SensorListEntry& entry : list) {
        // The first entry without a serial ends the listing, so entries after it are not printed
        // either.
        if (entry.serial.empty()) {
            break;
        }
        console.out << ModelName(entry.product) << '\t' << system::Utf16ToUtf8(entry.serial)
                    << '\n';
    }
    console.out << std::flush;
    if (found == 0) {
        // No failure: a script that lists what is there gets an empty list.
        return Complain(
            console,
            "no sensor found; 'tarvik devices' shows what is connected and why it is not "
            "listed",
            kExitSuccess);
    }
    return kExitSuccess;
}

}  // namespace tarvik::cli
