#include "spectrum/spectrum_csv.h"

#include <gtest/gtest.h>

namespace tarvik::spectrum {
namespace {

TEST(SpectrumCsvTest, OneHeaderLineThenOneLinePerBinFromZeroHertz) {
    Spectrum spectrum;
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

}  // namespace
}  // namespace tarvik::spectrum
