/*
 * Checks the tables that turn a sensor's range and bandwidth codes into display text, and the
 * functions that turn such codes or texts back into numbers. Both directions use an empty optional
 * for what a model does not offer, so callers must test the result before using it.
 */
#include "sensor/sensor_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace tarvik {
namespace {

TEST(SensorModelTest, CodesNameTheirTextOnlyWhereTheModelOffersThem) {
    struct Case {
        SensorModel model;
        bool range;  // false: bandwidth
        int code;
        std::optional<std::string_view> text;
    };
    // The same code means different things per model: range 3 is "3 G" on the TRKPRIM but nothing
    // on the TRKBAS. The codes 7 and 10 sit just past the TRKPRIM's last range, 6, and last
    // bandwidth, 9.
    const Case cases[] = {
        {SensorModel::TRKPRIM, true, 0, "1 G"},
        {SensorModel::TRKPRIM, true, 3, "3 G"},
        {SensorModel::TRKPRIM, true, 6, "16 G"},
        {SensorModel::TRKPRIM, true, 7, std::nullopt},
        {SensorModel::TRKPRIM, true, -1, std::nullopt},
        {SensorModel::TRKPRIM, false, 4, "150 Hz"},
        {SensorModel::TRKPRIM, false, 9, "Band-pass"},
        {SensorModel::TRKPRIM, false, 10, std::nullopt},
        {SensorModel::TRKBAS, true, 2, "8 G"},
        {SensorModel::TRKBAS, true, 3, std::nullopt},
        {SensorModel::TRKBAS, false, 2, "100 Hz"},
        {SensorModel::TRKBAS, false, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto text = c.range ? RangeText(c.model, c.code) : BandwidthText(c.model, c.code);
        EXPECT_EQ(text, c.text) << (c.range ? "range " : "bandwidth ") << c.code;
    }
}

TEST(SensorModelTest, RangesAndBandwidthsReadAsNumbers) {
    EXPECT_EQ(RangeInG(SensorModel::TRKPRIM, 1), 1.5);
    EXPECT_EQ(RangeInG(SensorModel::TRKPRIM, "16 G"), 16);
    EXPECT_EQ(RangeInG(SensorModel::TRKPRIM, 7), std::nullopt);
    // "1 G" is a valid text, but of the TRKPRIM, so the lookup depends on the model.
    EXPECT_EQ(RangeInG(SensorModel::TRKBAS, "1 G"), std::nullopt);
    EXPECT_EQ(BandwidthInHz("150 Hz"), 150);
    // A bandwidth needs an unsigned number, a space and "Hz"; named filters have no number to
    // give.
    for (const std::string_view text : {"High-pass", "N/A", " Hz", "-5 Hz", "75Hz"}) {
        EXPECT_EQ(BandwidthInHz(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace tarvik
