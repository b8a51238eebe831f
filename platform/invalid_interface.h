#pragma once

#include "platform/device_services.h"

namespace tarvik::platform {

// Stands in a slot whose open failed: every operation on it fails, as on a real handle that
// could not be opened.
class InvalidInterface final : public HidInterface {
  public:
    explicit InvalidInterface(std::string path) : path_(std::move(path)) {}

    std::optional<HidAttributes> Attributes() override { return std::nullopt; }
    std::u16string Serial() override { return {}; }
    std::optional<HidCaps> Caps() override { return std::nullopt; }
    bool Write(std::span<const std::uint8_t>) override { return false; }
    int Read(std::span<std::uint8_t>, std::chrono::milliseconds) override { return -1; }
    bool Flush() override { return false; }
    const std::string& Path() const override { return path_; }

  private:
    std::string path_;
};

}  // namespace tarvik::platform
