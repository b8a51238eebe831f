#include "trace/core/zero_points.h"

#include "sensor/identifiers.h"
#include "sensor/protocol.h"
#include "sensor/sensor_model.h"

namespace tarvik::trace {

std::optional<ZeroPoints> ZeroPointsForMeasuring(std::uint16_t product,
                                                 platform::HidInterface* command) {
    if (product == PRODUCT_ID_TRKBAS) {
        const int centre = StreamCentreValue(SensorModel::TRKBAS);
        return ZeroPoints{centre, centre, centre};
    }
    if (product == PRODUCT_ID_TRKPRIM) {
        // The range register is read before the zero report; its value is not used.
        ReadRegister(command, kRegisterPrimRange);
        SendZeroReport(command);
        return ZeroPoints{};
    }
    return std::nullopt;
}

}  // namespace tarvik::trace
