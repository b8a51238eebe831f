#include "trace/core/zero_points.h"

#include "sensor/protocol.h"
#include "sensor/sensor_model.h"

namespace tarvik::trace {

std::optional<ZeroPoints> ZeroPointsForMeasuring(std::uint16_t product,
                                                 platform::HidInterface* command) {
    const std::optional<SensorModel> model = ModelOfProduct(product);
    if (model == SensorModel::TRKBAS) {
        const int centre = StreamCentreValue(SensorModel::TRKBAS);
        return ZeroPoints{centre, centre, centre};
    }
    if (model == SensorModel::TRKPRIM) {
        // The range register is read before the zero report; its value is not used.
        ReadRegister(command, kRegisterPrimRange);
        SendZeroReport(command);
        return ZeroPoints{};
    }
    return std::nullopt;
}

}  // namespace tarvik::trace
