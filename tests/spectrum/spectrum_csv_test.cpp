/*
 * Compares the whole CSV text for small hand-filled spectra, for both amplitude and density.
 * Scaling is a separate step that changes the numbers, while the unit passed to the writer only
 * goes into the column names, so the caller must keep the two in line.
 */
#include "spectrum/spectrum_csv.h"

#include <gtest/gtest.h>

namespace tarvik::spectrum {
namespace {

TEST(SpectrumCsvTest, OneHeaderLineThenOneLinePerBinFromZeroHertz) {
    Spectrum spectrum;
    // 125 / 64 is exactly 1.953125 in binary, so the frequencies print without rounding digits.
    spectrum.binWidthHz = 125.0 / 64;
    spectrum.amplitude = {std::vector<double>{0, 1.5, 2}, std::vector<double>{0, 0, 0.25},
                          std::vector<double>{3, 0, 1e-7}};
    spectrum.density = {std::vector<double>{7, 7, 7}, std::vector<double>{8, 8, 8},
                        std::vector<double>{9, 9, 9}};
    EXPECT_EQ(SpectrumCsv(spectrum, Quantity::Amplitude),
              "frequency_hz,x,y,z\n0,0,0,3\n1.953125,1.5,0,0\n3.90625,2,0.25,1e-07\n");
    EXPECT_EQ(SpectrumCsv(spectrum, Quantity::Density),
              "frequency_hz,x,y,z\n0,7,8,9\n1.953125,7,8,9\n3.90625,7,8,9\n");
}

TEST(SpectrumCsvTest, AScaledSpectrumNamesItsUnitInTheColumns) {
    Spectrum spectrum;
    spectrum.binWidthHz = 125.0 / 64;
    spectrum.amplitude = {std::vector<double>{4}, std::vector<double>{4}, std::vector<double>{4}};
    spectrum.density = {std::vector<double>{4}, std::vector<double>{4}, std::vector<double>{4}};
    // Each axis has its own factor. Amplitudes of 4 become 2, 1 and 4; densities take the factor
    // squared, so y gives 4 × 0.0625 = 0.25.
    ScaleSpectrum(spectrum, {0.5, 0.25, 1});
    EXPECT_EQ(SpectrumCsv(spectrum, Quantity::Amplitude, "g"),
              "frequency_hz,x_g,y_g,z_g\n0,2,1,4\n");
    // A density goes with the square of the unit.
    EXPECT_EQ(SpectrumCsv(spectrum, Quantity::Density, "g2_hz"),
              "frequency_hz,x_g2_hz,y_g2_hz,z_g2_hz\n0,1,0.25,4\n");
}

}  // namespace
}  // namespace tarvik::spectrum
