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

// The text of a range or bandwidth code; none for a code the model does not offer.
std::optional<std::string_view> RangeText(SensorModel model, int code);
std::optional<std::string_view> BandwidthText(SensorModel model, int code);

}  // namespace tarvik
