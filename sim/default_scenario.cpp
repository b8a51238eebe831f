#include "sim/simulation_scenario.h"

#include <utility>

#include "sensor/protocol.h"

namespace tarvik::sim {

namespace {

SimulatedSensorSetup LivelySensor(std::u16string serial, std::uint16_t product,
                                  std::map<std::uint8_t, std::uint8_t> registers) {
    SimulatedSensorSetup setup;
    setup.serial = std::move(serial);
    setup.productId = product;
    setup.registers = std::move(registers);
    return setup;
}

}  // namespace

SimulationScenario DefaultSimulationScenario() {
    // Settings registers as a sensor leaves them after its own start: 2 G and a middle
    // bandwidth, so that the traces use the screen well.
    const std::map<std::uint8_t, std::uint8_t> prim{{kRegisterPrimRange, 0x04},
                                                    {kRegisterPrimBandwidth, 0x30}};
    const std::map<std::uint8_t, std::uint8_t> bas{{kRegisterBasSettings, 0x02}};
    SimulationScenario scenario;
    scenario.sensors.push_back(LivelySensor(u"TP-0001", IdentifiersInForce().trkprim, prim));
    scenario.sensors.push_back(LivelySensor(u"TP-0002", IdentifiersInForce().trkprim, prim));
    scenario.sensors.push_back(LivelySensor(u"TB-0001", IdentifiersInForce().trkbas, bas));
    return scenario;
}

}  // namespace tarvik::sim
