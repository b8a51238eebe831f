#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "report_log/report.h"
#include "sensor/sensor_model.h"

// A report log's reports as a WAV file (RIFF/WAVE), which audio and analysis tools open: three
// channels, X, Y and Z, at one frame per report, 125 a second, 16-bit PCM little-endian.
namespace tarvik::report_log {

inline constexpr std::uint32_t kWavFramesPerSecond = 125;
inline constexpr std::uint16_t kWavChannels = 3;
inline constexpr std::size_t kWavHeaderBytes = 44;
inline constexpr std::size_t kWavFrameBytes = kWavChannels * sizeof(std::int16_t);

// The most frames a WAV file holds: its RIFF size, the bytes after the first eight, is 32-bit.
inline constexpr std::uint64_t kMostWavFrames =
    (std::uint64_t{0xFFFFFFFF} - (kWavHeaderBytes - 8)) / kWavFrameBytes;

// The header of a file of `frames` frames, at most kMostWavFrames.
std::string WavHeader(std::uint64_t frames);

// How a raw count becomes a 16-bit sample: the count less the model's zero point, times 32768
// over the model's centre value, so that a model's full span fills 16 bits (4 for the 14-bit
// TRKPRIM stream, 64 for the 10-bit TRKBAS), clamped to -32768 and 32767.
class WavSampling {
  public:
    // An unknown model is taken as a TRKPRIM, as Open takes its zero point.
    explicit WavSampling(std::optional<SensorModel> model);

    std::int16_t Sample(std::uint16_t rawCount) const;
    void AppendFrame(std::string& bytes, const Report& report) const;

  private:
    int zero_;
    int factor_;
};

}  // namespace tarvik::report_log
