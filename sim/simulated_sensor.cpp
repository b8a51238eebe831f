/*
 * Models one sensor as a set of 128 registers plus a source of measurements: made-up motion, fixed
 * counts, timed steps or the data registers themselves. The constructor picks the source from the
 * setup. TakeCommand first brings the data registers up to date from that source and then carries
 * out the register access or burst read on them, while StreamReport scales the same measurement to
 * the range set in the registers, or replays recorded triples. Writing the range register thus
 * changes a measured stream as well.
 */
#include "sim/simulated_sensor.h"
#include "sensor/protocol.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvik::sim {

namespace {

constexpr std::uint8_t kDataRegisterCount = 6;

// The two data bytes (low, high) of a count's 14-bit field; negative counts c are c + 16383.
std::array<std::uint8_t, 2> FieldBytes(std::int16_t count) {
    // The clamp keeps the field within 14 bits. Count 100 gives field 0x64 and bytes 0x90, 0x01;
    // count -1 gives field 16382 and bytes 0xF8, 0xFF.
    const int clamped = std::clamp<int>(count, -8191, 8191);
    const int field = clamped < 0 ? clamped + 16383 : clamped;
    return {static_cast<std::uint8_t>((field & 0x3F) << 2), static_cast<std::uint8_t>(field >> 6)};
}

// The range a range code selects; the codes above a model's list select its largest range.
double SelectedRangeInG(SensorModel model, const std::array<std::uint8_t, 128>& registers) {
    const int code = model == SensorModel::TRKBAS ? (registers[kRegisterBasSettings] >> 3) & 0x03
                                                  : (registers[kRegisterPrimRange] >> 1) & 0x07;
    // Limiting the code to the last entry keeps the index within the model's list, on which the
    // dereference below relies.
    const int largest = static_cast<int>(RangeTexts(model).size()) - 1;
    return *RangeInG(model, std::min(code, largest));
}

}  // namespace

SimulatedSensor::SimulatedSensor(SimulatedSensorSetup setup, std::uint64_t seed)
    : setup_(std::move(setup)),
      model_(ModelOfProduct(ProductIdOf(setup_)).value_or(SensorModel::TRKPRIM)),
      motion_(seed),
      source_(Source::Lively),
      seed_(seed) {
    for (const auto& [address, value] : setup_.registers) {
        registers_[address & 0x7F] = value;
    }
    const bool dataRegistersSet =
        std::any_of(setup_.registers.begin(), setup_.registers.end(), [](const auto& entry) {
            return entry.first >= kRegisterDataStart &&
                   entry.first < kRegisterDataStart + kDataRegisterCount;
        });
    // The first source present wins: a fixed acceleration, then steps, then data registers or a
    // stream; without any of them the motion stays.
    if (setup_.acceleration) {
        SetAcceleration(*setup_.acceleration);
    } else if (!setup_.accelerationSteps.empty()) {
        source_ = Source::Steps;
    } else if (dataRegistersSet || !setup_.stream.empty()) {
        source_ = Source::DataRegisters;
    }
    // Must come after SetAcceleration, which sets the noise to 0.
    noise_ = setup_.accelerationNoise;
}

void SimulatedSensor::SetAcceleration(const AccelSample& counts) {
    source_ = Source::Fixed;
    fixed_ = counts;
    noise_ = 0;
    WriteDataRegisters(counts);
}

std::optional<InputReport> SimulatedSensor::TakeCommand(std::span<const std::uint8_t> report,
                                                        std::chrono::nanoseconds now) {
    if (report.empty() || report.size() > kCommandReportLength || report[0] != 0) {
        return std::nullopt;
    }
    // Sized for the longest report accepted above; the bytes a shorter one leaves out count as 0.
    std::array<std::uint8_t, kCommandReportLength> command{};
    std::copy(report.begin(), report.end(), command.begin());
    // Refreshed before the command so that a read sees the measurement of `now`. When the data
    // registers are the source they are left alone, so values written to them last.
    if (source_ != Source::DataRegisters) {
        WriteDataRegisters(Measured(now));
    }

    InputReport answer;
    answer.length = kCommandReportLength;
    answer.bytes[1] = command[1];
    answer.bytes[2] = command[2];
    const std::uint8_t address = command[2] & 0x7F;
    // Writes, refused or not, and unknown commands are answered too, with the two echoed bytes and
    // zeros after them.
    if (command[1] == kCommandRegister) {
        if ((command[2] & kRegisterReadFlag) != 0) {
            answer.bytes[3] = registers_[address];
        } else if (WriteAccepted(address)) {
            registers_[address] = command[3];
        }
    } else if (command[1] == kCommandBurstRead) {
        std::copy_n(registers_.begin() + kRegisterDataStart, kDataRegisterCount,
                    answer.bytes.begin() + 3);
    }
    return answer;
}

InputReport SimulatedSensor::StreamReport(std::chrono::nanoseconds now,
                                          std::uint64_t sequence) const {
    std::array<std::uint16_t, 3> axes;
    if (!setup_.stream.empty()) {
        // The recording repeats from its start: with 3 triples, sequence 7 gives triple 1.
        axes = setup_.stream[sequence % setup_.stream.size()];
    } else {
        const AccelSample counts = Measured(now);
        axes = {StreamValue(counts.x), StreamValue(counts.y), StreamValue(counts.z)};
    }
    InputReport report;
    report.length = kStreamReportLength;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        report.bytes[1 + 2 * axis] = static_cast<std::uint8_t>(axes[axis] & 0xFF);
        report.bytes[2 + 2 * axis] = static_cast<std::uint8_t>(axes[axis] >> 8);
    }
    return report;
}

AccelSample SimulatedSensor::Measured(std::chrono::nanoseconds now) const {
    switch (source_) {
        case Source::Lively:
            return motion_.At(now);
        case Source::Fixed:
            return WithNoise(fixed_, now);
        case Source::Steps: {
            const auto& steps = setup_.accelerationSteps;
            // Starting at the second step leaves the first one in force before its own time and
            // gives std::prev a valid element. With steps at 0, 100 and 200 ms, 150 ms finds the
            // last one and uses the one at 100 ms. The steps must be in order of time.
            const auto after =
                std::upper_bound(steps.begin() + 1, steps.end(), now,
                                 [](std::chrono::nanoseconds time, const AccelerationStep& step) {
                                     return time < step.at;
                                 });
            return WithNoise(std::prev(after)->counts, now);
        }
        case Source::DataRegisters:
            break;
    }
    auto axis = [&](int i) {
        return FieldToCount(FieldFromBytes(registers_[kRegisterDataStart + 2 * i],
                                           registers_[kRegisterDataStart + 2 * i + 1]));
    };
    return AccelSample{axis(0), axis(1), axis(2)};
}

AccelSample SimulatedSensor::WithNoise(const AccelSample& counts,
                                       std::chrono::nanoseconds now) const {
    if (noise_ == 0) {
        return counts;
    }
    // Noise is drawn per whole millisecond, so a command and a stream report within the same one
    // ask for the same values.
    const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    const auto noisy = [&](std::int16_t count, int axis) {
        const double value = count + std::round(noise_ * UniformNoise(seed_, millisecond, axis));
        return static_cast<std::int16_t>(std::clamp(value, -8191.0, 8191.0));
    };
    return {noisy(counts.x, 0), noisy(counts.y, 1), noisy(counts.z, 2)};
}

void SimulatedSensor::WriteDataRegisters(const AccelSample& counts) {
    const std::int16_t axes[] = {counts.x, counts.y, counts.z};
    for (int i = 0; i < 3; ++i) {
        const auto bytes = FieldBytes(axes[i]);
        registers_[kRegisterDataStart + 2 * i] = bytes[0];
        registers_[kRegisterDataStart + 2 * i + 1] = bytes[1];
    }
}

// The TRKPRIM takes a new range or bandwidth only while its write enable bit is set.
bool SimulatedSensor::WriteAccepted(std::uint8_t address) const {
    if (model_ != SensorModel::TRKPRIM ||
        (address != kRegisterPrimRange && address != kRegisterPrimBandwidth)) {
        return true;
    }
    return (registers_[kRegisterWriteEnable] & kWriteEnableBit) != 0;
}

// A count as the stream sends it: around the centre value, full scale at the selected range.
std::uint16_t SimulatedSensor::StreamValue(std::int16_t count) const {
    const double centre = StreamCentreValue(model_);
    const double g = count / LivelyMotion::kCountsPerG;
    // At a 2 G range, 1 g gives one and a half times the centre; 2 g would give twice the centre
    // and is held at one less.
    const double value = std::round(centre + g * centre / SelectedRangeInG(model_, registers_));
    return static_cast<std::uint16_t>(std::clamp(value, 0.0, 2.0 * centre - 1.0));
}

}  // namespace tarvik::sim
