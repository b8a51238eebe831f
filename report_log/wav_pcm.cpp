/*
 * Turns reports into the bytes of a WAV file, all appended to strings that the caller owns.
 * WavHeader makes the 44 bytes at the front from a frame count, so that count has to be known
 * before the header is made. WavSampling fixes a zero point and a factor once, then AppendFrame
 * adds six bytes per report, two for each axis.
 */
#include "report_log/wav_pcm.h"

#include <algorithm>
#include <limits>

namespace tarvik::report_log {

namespace {

constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kPcmFormat = 1;

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::string WavHeader(std::uint64_t frames) {
    // 125 frames give 750 data bytes and a RIFF size of 36 + 750 = 786. The cast keeps only 32
    // bits, hence the limit on `frames`.
    const auto dataBytes = static_cast<std::uint32_t>(frames * kWavFrameBytes);
    std::string header;
    header.reserve(kWavHeaderBytes);
    header += "RIFF";
    AppendLittleEndian(header, static_cast<std::uint32_t>(kWavHeaderBytes - 8) + dataBytes, 4);
    header += "WAVEfmt ";
    AppendLittleEndian(header, 16, 4);  // the format chunk's size
    AppendLittleEndian(header, kPcmFormat, 2);
    AppendLittleEndian(header, kWavChannels, 2);
    AppendLittleEndian(header, kWavFramesPerSecond, 4);
    AppendLittleEndian(header, kWavFramesPerSecond * kWavFrameBytes, 4);  // bytes a second
    AppendLittleEndian(header, kWavFrameBytes, 2);
    AppendLittleEndian(header, kBitsPerSample, 2);
    header += "data";
    AppendLittleEndian(header, dataBytes, 4);
    return header;
}

WavSampling::WavSampling(std::optional<SensorModel> model) {
    const int centre = StreamCentreValue(model.value_or(SensorModel::TRKPRIM));
    zero_ = centre;
    // The sum is done in int, so 32768 does not overflow. The division is a whole-number one.
    factor_ = (std::numeric_limits<std::int16_t>::max() + 1) / centre;
}

std::int16_t WavSampling::Sample(std::uint16_t rawCount) const {
    // For a TRKPRIM, count 0 gives (0 - 8192) * 4 = -32768 and 16383 gives 32764; a stray 65535
    // would give 229372 and is clamped to 32767.
    const int sample = (rawCount - zero_) * factor_;
    return static_cast<std::int16_t>(std::clamp<int>(sample,
                                                     std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

void WavSampling::AppendFrame(std::string& bytes, const Report& report) const {
    for (const std::uint16_t count : {report.x, report.y, report.z}) {
        AppendLittleEndian(bytes, static_cast<std::uint16_t>(Sample(count)), 2);
    }
}

}  // namespace tarvik::report_log
