#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tarvik {

enum class SensorModel { TRKPRIM, TRKBAS };

// The model a product identifier stands for; none for another product of the vendor.
std::optional<SensorModel> ModelOfProduct(std::uint16_t productId);

// The value of a stream axis that stands for zero acceleration.
std::uint16_t StreamCentreValue(SensorModel model);

// The measuring ranges and bandwidths a model offers; a code is its position in the list.
std::span<const std::string_view> RangeTexts(SensorModel model);
std::span<const std::string_view> BandwidthTexts(SensorModel model);

}  // namespace tarvik
