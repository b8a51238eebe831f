#include "tilt/switchable_connection.h"

#include "sensor/identifiers_in_force.h"

namespace tarvik::tilt {

std::optional<platform::OpenFailure> SwitchableConnection::Select(
    platform::DeviceServices& services, std::u16string_view serial) {
    // The interface walk takes a while; it fills a private connection so the tick need not wait.
    DeviceConnection opened;
    std::optional<platform::OpenFailure> failure = OpenSensor(
        services, opened, serial, IdentifiersInForce().trkprim, Placement::EnumerationOrder);

    std::lock_guard lock(mutex_);
    bool anyOpened = false;
    for (std::size_t slot = 0; slot < DeviceConnection::kSlotCount; ++slot) {
        if (opened.handles[slot]) {
            connection_.handles[slot] = std::move(opened.handles[slot]);
            anyOpened = true;
        }
    }
    if (anyOpened) {
        connection_.caps = opened.caps;
    }
    // A sensor that does not answer shows in its readings, not here.
    static_cast<void>(tarvik::SendModeReport(connection_.Command(), 0));
    return failure;
}

bool SwitchableConnection::HasCommandInterface() const {
    std::lock_guard lock(mutex_);
    return connection_.Command() != nullptr;
}

bool SwitchableConnection::SendModeReport(std::uint8_t mode) {
    std::lock_guard lock(mutex_);
    return tarvik::SendModeReport(connection_.Command(), mode);
}

bool SwitchableConnection::ReadAcceleration(AccelSample& sample) {
    std::lock_guard lock(mutex_);
    return tarvik::ReadAcceleration(connection_.Command(), sample);
}

}  // namespace tarvik::tilt
