/*
 * Turns a sensor's register codes into the lists and positions its setting boxes show.
 */
#include "trace/sensor_settings.h"

#include "sensor/protocol.h"
#include "sensor/sensor_model.h"

namespace tarvik::trace {

namespace {

// A code is its own position in the list, so the lists must stay in code order: code 2 gives index
// 2, or -1 without a text.
int EntryIndex(std::optional<std::string_view> text, int code) {
    return text ? code : -1;
}

}  // namespace

std::optional<SettingChoices> ReadSettingChoices(platform::HidInterface* command,
                                                 std::uint16_t product) {
    // The model comes first, since the read needs it.
    const std::optional<SensorModel> model = ModelOfProduct(product);
    if (!model) {
        return std::nullopt;
    }
    const RangeAndBandwidth codes = ReadRangeAndBandwidth(command, *model);
    return SettingChoices{
        RangeTexts(*model), BandwidthTexts(*model),
        EntryIndex(RangeText(*model, codes.rangeCode), codes.rangeCode),
        EntryIndex(BandwidthText(*model, codes.bandwidthCode), codes.bandwidthCode)};
}

}  // namespace tarvik::trace
