/*
 * Builds command reports for a sensor interface and decodes registers, accelerations and stream
 * counts from what comes back. A command exchange asks the handle for its capabilities, fills a
 * report of the output length and, where an answer is wanted, reads it into a cleared buffer.
 * Changing a setting reads its register, replaces the bits of that setting, writes the register
 * back and ends with a zero report. Stream reads send no command and reuse the caller's buffer.
 */
#include "sensor/protocol.h"

#include <algorithm>
#include <optional>

namespace tarvik {

using platform::HidInterface;

namespace {

constexpr std::size_t kCommandReportLength = 9;  // report ID + 8 bytes
constexpr std::size_t kStreamReportLength = 7;   // report ID + three 16-bit axes

bool UsableLength(std::size_t length) {
    return length > 0 && length <= platform::kMaxReportLength;
}

// Capabilities fetched afresh for each command exchange; none when the interface cannot give
// them or gives lengths that no command report fits.
std::optional<platform::HidCaps> CommandCaps(HidInterface* handle) {
    if (handle == nullptr) {
        return std::nullopt;
    }
    auto caps = handle->Caps();
    // WriteCommand fills bytes 0 to 3, so a shorter output report would be written past its end.
    if (!caps || caps->outputReportByteLength < 4 ||
        caps->outputReportByteLength > platform::kMaxReportLength) {
        return std::nullopt;
    }
    return caps;
}

bool WriteCommand(HidInterface* handle, const platform::HidCaps& caps, std::uint8_t command,
                  std::uint8_t address, std::uint8_t value) {
    // Byte 0 stays 0 as the report ID, and the bytes after the value are zero padding.
    std::vector<std::uint8_t> report(caps.outputReportByteLength, 0);
    report[1] = command;
    report[2] = address;
    report[3] = value;
    return handle->Write(report);
}

// Reads one answer of `length` bytes into a cleared buffer that is at least a command report
// long, so that decoding never reaches past it. False when the read fails.
bool ReadAnswer(HidInterface* handle, std::size_t length, std::vector<std::uint8_t>& answer) {
    // Clearing comes before the length test, so even a refused length leaves zeros to decode.
    answer.assign(std::max(length, kCommandReportLength), 0);
    if (!UsableLength(length)) {
        return false;
    }
    return handle->Read(std::span(answer.data(), length), platform::kReadTimeout) > 0;
}

bool WriteReport(HidInterface* handle, std::uint8_t command, std::uint8_t address,
                 std::uint8_t value) {
    auto caps = CommandCaps(handle);
    return caps && WriteCommand(handle, *caps, command, address, value);
}

// Sets the write enable bit of the setting registers, runs `update`, clears the bit again.
template <typename Update>
void GuardedPrimUpdate(HidInterface* handle, Update update) {
    const std::uint8_t before = ReadRegister(handle, kRegisterWriteEnable);
    WriteRegister(handle, kRegisterWriteEnable,
                  static_cast<std::uint8_t>((before & ~kWriteEnableBit) | kWriteEnableBit));
    update();
    // Read again instead of reusing `before`, so that the last write changes only the enable bit
    // of what the register holds after the update.
    const std::uint8_t after = ReadRegister(handle, kRegisterWriteEnable);
    WriteRegister(handle, kRegisterWriteEnable,
                  static_cast<std::uint8_t>(after & ~kWriteEnableBit));
    SendZeroReport(handle);
}

}  // namespace

std::int16_t FieldToCount(std::uint16_t field) {
    // 0x1FFF gives 8191, 0x2000 gives 8192 - 16383 = -8191 and 0x3FFF gives 0. The field must have
    // no bit above 13, which holds for what FieldFromBytes makes.
    if ((field & 0x2000) != 0) {
        return static_cast<std::int16_t>(static_cast<int>(field) - 16383);
    }
    return static_cast<std::int16_t>(field);
}

std::uint16_t FieldFromBytes(std::uint8_t low, std::uint8_t high) {
    // The high byte becomes bits 6 to 13, the top six bits of the low byte bits 0 to 5: low 0x04
    // and high 0x10 make 0x400 | 0x01 = 1025.
    return static_cast<std::uint16_t>((high << 6) | (low >> 2));
}

bool SendModeReport(HidInterface* handle, std::uint8_t mode) {
    auto caps = CommandCaps(handle);
    if (!caps || !WriteCommand(handle, *caps, mode, 0, 0)) {
        return false;
    }
    // The answer's bytes are dropped; only its arrival decides the result.
    std::vector<std::uint8_t> answer;
    return ReadAnswer(handle, caps->inputReportByteLength, answer);
}

bool ReadAcceleration(HidInterface* handle, AccelSample& sample) {
    auto caps = CommandCaps(handle);
    if (!caps) {
        return false;
    }
    // Reports still queued go first, or the read below could take an older one for this command's
    // answer.
    handle->Flush();
    if (!WriteCommand(handle, *caps, kCommandBurstRead, kRegisterDataStart | kRegisterReadFlag,
                      0)) {
        return false;
    }
    // The sensor's answer is read with the output report length, which equals the input one
    // on the command interface.
    std::vector<std::uint8_t> answer;
    if (!ReadAnswer(handle, caps->outputReportByteLength, answer)) {
        return false;
    }
    // The data starts at byte 3, low byte before high byte for each axis. The 9-byte minimum in
    // ReadAnswer keeps index 8 in range even when the report is shorter.
    sample.x = FieldToCount(FieldFromBytes(answer[3], answer[4]));
    sample.y = FieldToCount(FieldFromBytes(answer[5], answer[6]));
    sample.z = FieldToCount(FieldFromBytes(answer[7], answer[8]));
    return true;
}

std::uint8_t ReadRegister(HidInterface* handle, std::uint8_t address) {
    auto caps = CommandCaps(handle);
    if (!caps) {
        return 0;
    }
    handle->Flush();
    if (!WriteCommand(handle, *caps, kCommandRegister,
                      static_cast<std::uint8_t>(address | kRegisterReadFlag), 0)) {
        return 0;
    }
    // A failed read leaves the cleared answer, so the value is 0.
    std::vector<std::uint8_t> answer;
    ReadAnswer(handle, caps->inputReportByteLength, answer);
    return answer[3];
}

bool WriteRegister(HidInterface* handle, std::uint8_t address, std::uint8_t value) {
    // The mask keeps the read flag out of the address: register 0x35 goes out as 0x35 here and as
    // 0xB5 from ReadRegister.
    return WriteReport(handle, kCommandRegister, static_cast<std::uint8_t>(address & 0x7F), value);
}

bool SendZeroReport(HidInterface* handle) {
    return WriteReport(handle, kCommandZero, 0, 0);
}

RangeAndBandwidth ReadRangeAndBandwidth(HidInterface* handle, SensorModel model) {
    RangeAndBandwidth result;
    if (model == SensorModel::TRKPRIM) {
        // The range code sits in bits 1 to 3: 0x47 gives 0x23 & 0x07 = 3. An exchange that fails
        // reads as 0 and so gives code 0.
        result.rangeCode = (ReadRegister(handle, kRegisterPrimRange) >> 1) & 0x07;
        result.bandwidthCode = ReadRegister(handle, kRegisterPrimBandwidth) >> 4;
    } else {
        // Both codes share one register here: 0x0A gives range code 1 and bandwidth code 2.
        result.rangeCode = (ReadRegister(handle, kRegisterBasSettings) >> 3) & 0x03;
        result.bandwidthCode = ReadRegister(handle, kRegisterBasSettings) & 0x07;
    }
    SendZeroReport(handle);
    return result;
}

void WriteRangeCode(HidInterface* handle, SensorModel model, int code) {
    if (model == SensorModel::TRKPRIM) {
        // Keeps all but bits 1 to 3, so code 3 over 0x41 writes 0x47. The code must be 0 to 7, as
        // a larger one would spill into the kept bits.
        const std::uint8_t keep = ReadRegister(handle, kRegisterPrimRange) & 0xF1;
        GuardedPrimUpdate(handle, [&] {
            WriteRegister(handle, kRegisterPrimRange,
                          static_cast<std::uint8_t>(((code * 2) | keep) & 0xFF));
        });
        return;
    }
    const std::uint8_t old = ReadRegister(handle, kRegisterBasSettings);
    WriteRegister(handle, kRegisterBasSettings,
                  static_cast<std::uint8_t>(((code << 3) | (old & 0x07)) & 0xFF));
    SendZeroReport(handle);
}

void WriteBandwidthCode(HidInterface* handle, SensorModel model, int code) {
    if (model == SensorModel::TRKPRIM) {
        const std::uint8_t keep = ReadRegister(handle, kRegisterPrimBandwidth) & 0x0F;
        GuardedPrimUpdate(handle, [&] {
            WriteRegister(handle, kRegisterPrimBandwidth,
                          static_cast<std::uint8_t>(((code << 4) | keep) & 0xFF));
        });
        return;
    }
    const std::uint8_t old = ReadRegister(handle, kRegisterBasSettings);
    // Keeps the range in bits 3 and 4 and writes bits 5 to 7 as 0, given a code of 0 to 7.
    WriteRegister(handle, kRegisterBasSettings,
                  static_cast<std::uint8_t>(((old & 0x18) | code) & 0xFF));
    SendZeroReport(handle);
}

bool ReadStreamReport(HidInterface* handle, std::size_t length, std::vector<std::uint8_t>& buffer,
                      std::chrono::milliseconds timeout) {
    // Growing comes before the handle and length tests, so the buffer can be decoded even after a
    // false result.
    if (buffer.size() < std::max(length, kStreamReportLength)) {
        buffer.resize(std::max(length, kStreamReportLength), 0);
    }
    return handle != nullptr && UsableLength(length) &&
           handle->Read(std::span(buffer.data(), length), timeout) > 0;
}

StreamSample DecodeStreamSample(std::span<const std::uint8_t> report) {
    auto word = [&](std::size_t i) {
        // Low byte first: 0x00 then 0x20 make 0x2000 = 8192.
        return static_cast<std::uint16_t>(report[i] | (report[i + 1] << 8));
    };
    return StreamSample{word(1), word(3), word(5)};
}

StreamSample ReadStreamSample(HidInterface* handle, std::size_t length,
                              std::vector<std::uint8_t>& buffer) {
    ReadStreamReport(handle, length, buffer, platform::kReadTimeout);
    return DecodeStreamSample(buffer);
}

bool DiscardQueuedReports(HidInterface* handle) {
    return handle != nullptr && handle->Flush();
}

}  // namespace tarvik
