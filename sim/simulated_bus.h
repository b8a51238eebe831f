#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/device_services.h"
#include "sensor/sensor_records.h"
#include "sim/simulation_scenario.h"

namespace tarvik::sim {

// Device services over simulated sensors, for running the programs without hardware. Each
// sensor shows a stream interface ("sim:<index>:stream", 7-byte input reports sent every
// stream period) and a command interface ("sim:<index>:command", 9-byte reports, one answer
// per command), listed in scenario order. Every open handle has its own input queue of at most
// 64 reports; the oldest is dropped when it is full. An unplugged sensor's handles fail for
// good, even after it is plugged in again. Thread-safe; one handle is used by one thread at a
// time.
class SimulatedBus final : public platform::DeviceServices {
  public:
    // The sensors' clocks, plug and unplug times start now.
    explicit SimulatedBus(SimulationScenario scenario);
    ~SimulatedBus() override;
    SimulatedBus(const SimulatedBus&) = delete;
    SimulatedBus& operator=(const SimulatedBus&) = delete;

    std::vector<std::string> ListInterfaces() override;
    platform::OpenResult Open(const std::string& path, platform::OpenMode mode) override;
    // "Tarvik (simulated)", "Simulated sensor"; the stream interface is number 0, the command
    // interface number 1.
    platform::InterfaceDescription Describe(const std::string& path) override;
    // An eventfd that counts plug and unplug events.
    int ChangeNotificationFd() override;
    bool ConsumeChanges() override;

    // Controls for tests and tools. Each acts on every sensor with that serial and is false
    // when no sensor has it.

    // The sensor measures these counts from now on, still and without noise: the command
    // interface answers them and the stream sends them scaled to the selected range.
    bool SetAcceleration(std::u16string_view serial, const AccelSample& counts);
    // Takes the sensor away: its open handles fail and the change is notified.
    bool Unplug(std::u16string_view serial);
    // Brings the sensor back (if it was away) and notifies the change; old handles stay dead.
    bool Plug(std::u16string_view serial);
    // While set, every read on the sensor's handles fails at once.
    bool SetReadsFail(std::u16string_view serial, bool fail);

  private:
    struct State;
    class Handle;

    void RunSchedule();

    std::shared_ptr<State> state_;
    std::thread scheduler_;  // applies the scenario's plug and unplug times
};

}  // namespace tarvik::sim
