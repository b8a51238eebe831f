#pragma once

#include <cstdint>
#include <vector>

#include "sensor/platform/device_services.h"
#include "sensor/sensor_model.h"

// Report exchanges with one interface of a sensor. A null handle is a slot that was never
// filled. Nothing here throws or locks: one handle carries one exchange at a time, and keeping
// exchanges apart is the caller's duty.
namespace tarvik {

using platform::HidInterface;

// One reading of the command interface: signed counts made from 14-bit fields.
struct AccelSample {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
    friend bool operator==(const AccelSample&, const AccelSample&) = default;
};

// One reading of the stream interface: unsigned values around the model's centre value.
struct StreamSample {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t z = 0;
    friend bool operator==(const StreamSample&, const StreamSample&) = default;
};

struct RangeAndBandwidth {
    int rangeCode = 0;
    int bandwidthCode = 0;
};

inline constexpr std::uint8_t kCommandZero = 0x00;
inline constexpr std::uint8_t kCommandRegister = 0x82;
inline constexpr std::uint8_t kCommandBurstRead = 0x87;
inline constexpr std::uint8_t kRegisterReadFlag = 0x80;
inline constexpr std::uint8_t kRegisterDataStart = 0x02;  // x low; 0x02..0x07 are the burst
inline constexpr std::uint8_t kRegisterWriteEnable = 0x0D;
inline constexpr std::uint8_t kWriteEnableBit = 0x10;
inline constexpr std::uint8_t kRegisterPrimBandwidth = 0x20;
inline constexpr std::uint8_t kRegisterPrimRange = 0x35;
inline constexpr std::uint8_t kRegisterBasSettings = 0x14;

// Signed count of a 14-bit acceleration field: bit 13 set means field - 16383.
std::int16_t FieldToCount(std::uint16_t field);
// The 14-bit field of one axis from its low and high data bytes (low two bits dropped).
std::uint16_t FieldFromBytes(std::uint8_t low, std::uint8_t high);

// Sends the mode report and reads its answer. True on failure, false on success.
bool SendModeReport(HidInterface* handle, std::uint8_t mode);
// Burst-reads the acceleration. True on failure (sample untouched), false on success.
bool ReadAcceleration(HidInterface* handle, AccelSample& sample);
// The register byte at address 0x00..0x7F; 0 when the exchange fails.
std::uint8_t ReadRegister(HidInterface* handle, std::uint8_t address);
// True when the report was written. No answer is read.
bool WriteRegister(HidInterface* handle, std::uint8_t address, std::uint8_t value);
// True when the report was written. No answer is read.
bool SendZeroReport(HidInterface* handle);

RangeAndBandwidth ReadRangeAndBandwidth(HidInterface* handle, SensorModel model);
void WriteRangeCode(HidInterface* handle, SensorModel model, int code);
void WriteBandwidthCode(HidInterface* handle, SensorModel model, int code);

// Reads one stream report of `length` bytes into the caller's buffer, which lives as long as
// the measurement, and decodes it. A failed read decodes the buffer's previous content again.
StreamSample ReadStreamSample(HidInterface* handle, std::size_t length,
                              std::vector<std::uint8_t>& buffer);

}  // namespace tarvik
