/*
 * Maps product identifiers to sensor models, and the range and bandwidth codes of a model to texts
 * and numbers. The tables are the single source: a code is an index into the table of its model,
 * and lookups check it against the table's size. The identifiers come from IdentifiersInForce at
 * each call, while the tables are fixed at compile time.
 */
#include "sensor/sensor_model.h"

#include <array>
#include <charconv>

#include "sensor/identifiers_in_force.h"

namespace tarvik {

namespace {

// The order is the register code, and kPrimRangesInG must match it entry by entry, as
// kBasRangesInG must match kBasRanges.
constexpr std::array<std::string_view, 7> kPrimRanges{"1 G", "1.5 G", "2 G", "3 G",
                                                      "4 G", "8 G",   "16 G"};
constexpr std::array<std::string_view, 10> kPrimBandwidths{
    "10 Hz",  "20 Hz",  "40 Hz",   "75 Hz",     "150 Hz",
    "300 Hz", "600 Hz", "1200 Hz", "High-pass", "Band-pass"};
constexpr std::array<double, 7> kPrimRangesInG{1, 1.5, 2, 3, 4, 8, 16};
constexpr std::array<std::string_view, 3> kBasRanges{"2 G", "4 G", "8 G"};
constexpr std::array<double, 3> kBasRangesInG{2, 4, 8};
constexpr std::array<std::string_view, 7> kBasBandwidths{"25 Hz",  "50 Hz",  "100 Hz", "190 Hz",
                                                         "375 Hz", "750 Hz", "1500 Hz"};

// The code may come straight from a register: the four bandwidth bits of a TRKPRIM reach 15, but
// its list ends at 9, so 10 to 15 give none.
std::optional<std::string_view> TextOfCode(std::span<const std::string_view> texts, int code) {
    if (code < 0 || static_cast<std::size_t>(code) >= texts.size()) {
        return std::nullopt;
    }
    return texts[static_cast<std::size_t>(code)];
}

std::span<const double> RangesInG(SensorModel model) {
    if (model == SensorModel::TRKPRIM) {
        return kPrimRangesInG;
    }
    return kBasRangesInG;
}

}  // namespace

std::optional<SensorModel> ModelOfProduct(std::uint16_t productId) {
    const SensorIdentifiers& identifiers = IdentifiersInForce();
    if (productId == identifiers.trkprim) {
        return SensorModel::TRKPRIM;
    }
    if (productId == identifiers.trkbas) {
        return SensorModel::TRKBAS;
    }
    return std::nullopt;
}

std::uint16_t StreamCentreValue(SensorModel model) {
    return model == SensorModel::TRKPRIM ? 8192 : 512;
}

std::span<const std::string_view> RangeTexts(SensorModel model) {
    if (model == SensorModel::TRKPRIM) {
        return kPrimRanges;
    }
    return kBasRanges;
}

std::span<const std::string_view> BandwidthTexts(SensorModel model) {
    if (model == SensorModel::TRKPRIM) {
        return kPrimBandwidths;
    }
    return kBasBandwidths;
}

std::optional<std::string_view> RangeText(SensorModel model, int code) {
    return TextOfCode(RangeTexts(model), code);
}

std::optional<std::string_view> BandwidthText(SensorModel model, int code) {
    return TextOfCode(BandwidthTexts(model), code);
}

std::optional<double> RangeInG(SensorModel model, int code) {
    const std::span<const double> ranges = RangesInG(model);
    if (code < 0 || static_cast<std::size_t>(code) >= ranges.size()) {
        return std::nullopt;
    }
    return ranges[static_cast<std::size_t>(code)];
}

// The text must match exactly, and the model matters: "2 G" is code 2 of TRKPRIM but code 0 of
// TRKBAS.
std::optional<double> RangeInG(SensorModel model, std::string_view rangeText) {
    const std::span<const std::string_view> texts = RangeTexts(model);
    for (std::size_t code = 0; code < texts.size(); ++code) {
        if (texts[code] == rangeText) {
            // Indexing without a check relies on the text and number tables having equal lengths.
            return RangesInG(model)[code];
        }
    }
    return std::nullopt;
}

std::optional<double> BandwidthInHz(std::string_view bandwidthText) {
    constexpr std::string_view kHz = " Hz";
    if (!bandwidthText.ends_with(kHz)) {
        return std::nullopt;
    }
    const std::string_view number = bandwidthText.substr(0, bandwidthText.size() - kHz.size());
    int hz = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), hz);
    // The whole part before " Hz" must be a positive integer: "1200 Hz" gives 1200, while " Hz"
    // alone leaves no digits and gives none.
    if (error != std::errc() || end != number.data() + number.size() || hz <= 0) {
        return std::nullopt;
    }
    return hz;
}

}  // namespace tarvik
