#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/device_services.h"
#include "sensor/sensor_model.h"
#include "sensor/sensor_records.h"

// Report exchanges with one interface of a sensor. A null handle is a slot that was never
// filled. Nothing here throws or locks: one handle carries one exchange at a time, and keeping
// exchanges apart is the caller's duty.
namespace tarvik {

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

// Every bool here is true when the exchange succeeded.

// Sends the mode report and reads its answer.
[[nodiscard]] bool SendModeReport(platform::HidInterface* handle, std::uint8_t mode);
// Burst-reads the acceleration; a failed read leaves the sample untouched.
[[nodiscard]] bool ReadAcceleration(platform::HidInterface* handle, AccelSample& sample);
// The register byte at address 0x00..0x7F; 0 when the exchange fails.
std::uint8_t ReadRegister(platform::HidInterface* handle, std::uint8_t address);
// Only writes the report; no answer is read. The setting writes below ignore this result,
// since their callers read the settings back.
bool WriteRegister(platform::HidInterface* handle, std::uint8_t address, std::uint8_t value);
// Only writes the report; no answer is read.
bool SendZeroReport(platform::HidInterface* handle);

RangeAndBandwidth ReadRangeAndBandwidth(platform::HidInterface* handle, SensorModel model);
void WriteRangeCode(platform::HidInterface* handle, SensorModel model, int code);
void WriteBandwidthCode(platform::HidInterface* handle, SensorModel model, int code);

// Reads one stream report of `length` bytes into the caller's buffer, which lives as long as
// the measurement, and decodes it. A failed read decodes the buffer's previous content again.
StreamSample ReadStreamSample(platform::HidInterface* handle, std::size_t length,
                              std::vector<std::uint8_t>& buffer);

// Reads one stream report of `length` bytes into the caller's buffer, waiting up to `timeout`
// (zero: only a report already queued). False when none came; the buffer then keeps its
// previous report. The buffer grows to hold at least one stream report.
bool ReadStreamReport(platform::HidInterface* handle, std::size_t length,
                      std::vector<std::uint8_t>& buffer, std::chrono::milliseconds timeout);
// The counts of a stream report of at least 7 bytes, report ID first.
StreamSample DecodeStreamSample(std::span<const std::uint8_t> report);

// Throws away the input reports the interface has queued, so the next one read is newer.
bool DiscardQueuedReports(platform::HidInterface* handle);

}  // namespace tarvik
