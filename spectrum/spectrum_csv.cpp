/*
 * Turns a spectrum into CSV text built up in one string, a header row and then a row per bin, with
 * std::to_chars writing the numbers so that no locale changes the decimal point.
 */
#include "spectrum/spectrum_csv.h"

#include <charconv>

namespace tarvik::spectrum {

namespace {

void AppendNumber(std::string& text, double value) {
    // The shortest form of a double takes at most 24 characters, so to_chars does not run out of
    // room here.
    char digits[32];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

std::string SpectrumCsv(const Spectrum& spectrum, Quantity quantity, std::string_view columnUnit) {
    const auto& values = quantity == Quantity::Amplitude ? spectrum.amplitude : spectrum.density;
    std::string text = "frequency_hz";
    for (const char axis : {'x', 'y', 'z'}) {
        text += ',';
        text += axis;
        if (!columnUnit.empty()) {
            text.append("_").append(columnUnit);
        }
    }
    text += '\n';
    // A spectrum without segments has no bins, so the text then ends after the header.
    for (std::size_t bin = 0; bin < spectrum.Bins(); ++bin) {
        AppendNumber(text, spectrum.FrequencyOf(bin));
        for (const std::vector<double>& axis : values) {
            text += ',';
            AppendNumber(text, axis[bin]);
        }
        text += '\n';
    }
    return text;
}

}  // namespace tarvik::spectrum
