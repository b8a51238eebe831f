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

// The measuring range of a range code, or of its text as the combo box and the report log's
// "Range:" line show it, in g; none for a code or text the model does not offer.
std::optional<double> RangeInG(SensorModel model, int code);
std::optional<double> RangeInG(SensorModel model, std::string_view rangeText);

// The highest bandwidth of a bandwidth text, in Hz ("150 Hz" is 150); none for a text that
// names no single frequency (a filter mode such as "High-pass", or "N/A").
std::optional<double> BandwidthInHz(std::string_view bandwidthText);

}  // namespace tarvik
