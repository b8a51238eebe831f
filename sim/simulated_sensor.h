#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "sensor/sensor_model.h"
#include "sim/lively_motion.h"
#include "sim/simulation_scenario.h"

namespace tarvik::sim {

// One input report as a sensor sends it, report ID first.
struct InputReport {
    std::array<std::uint8_t, 9> bytes{};
    std::size_t length = 0;
};

// One simulated sensor: its registers, what it measures and the reports it answers and sends.
// A product of the vendor that is neither model behaves like a TRKPRIM. Not thread-safe; the
// bus that owns it guards it. Times count from the start of the bus.
class SimulatedSensor {
  public:
    static constexpr std::size_t kStreamReportLength = 7;
    static constexpr std::size_t kCommandReportLength = 9;

    SimulatedSensor(SimulatedSensorSetup setup, std::uint64_t seed);

    const SimulatedSensorSetup& Setup() const { return setup_; }

    // Takes one output report of the command interface and gives the answer it queues; none
    // when the report is refused (empty, too long, or with a report ID).
    std::optional<InputReport> TakeCommand(std::span<const std::uint8_t> report,
                                           std::chrono::nanoseconds now);

    // The stream report sent at `now`, the `sequence`-th one its reader gets.
    InputReport StreamReport(std::chrono::nanoseconds now, std::uint64_t sequence) const;

    // From now on the sensor measures these counts, still and without noise.
    void SetAcceleration(const AccelSample& counts);

  private:
    enum class Source { Lively, Fixed, Steps, DataRegisters };

    AccelSample Measured(std::chrono::nanoseconds now) const;
    AccelSample WithNoise(const AccelSample& counts, std::chrono::nanoseconds now) const;
    void WriteDataRegisters(const AccelSample& counts);
    bool WriteAccepted(std::uint8_t address) const;
    std::uint16_t StreamValue(std::int16_t count) const;

    SimulatedSensorSetup setup_;
    SensorModel model_;
    LivelyMotion motion_;
    Source source_;
    AccelSample fixed_;
    std::uint64_t seed_;
    int noise_ = 0;
    std::array<std::uint8_t, 128> registers_{};
};

}  // namespace tarvik::sim
