#include "sensor/utf8_text.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

int ListCommand(platform::DeviceServices& services, const Console& console) {
    SensorList list;
    EnumerateSensors(services, ModelFilter::AnyProduct, list);
    for (const SensorListEntry& entry : list) {
        if (entry.serial.empty()) {
            break;
        }
        console.out << ModelName(entry.product) << '\t' << Utf16ToUtf8(entry.serial) << '\n';
    }
    console.out << std::flush;
    return kExitSuccess;
}

}  // namespace tarvik::cli
