/*
 * Feeds raw counts to the extremes tracker and checks which reports it examines, which zero it
 * measures from and which changes it hands back. CountStride supplies a full stride, so its last
 * call is the examined one when the count stands at a stride's start. Extremes and the position in
 * the stride both live in the MinMaxValues object and persist until Reset.
 */
#include "trace/core/min_max_values.h"

#include <gtest/gtest.h>

#include "sensor/identifiers.h"

namespace tarvik::trace {
namespace {

struct Counts {
    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t z;
};

// Hands in a whole stride of reports with the same counts: the first ones must change nothing,
// the last is examined.
MinMaxChanges CountStride(MinMaxValues& values, Counts counts, std::uint16_t modelId) {
    for (int report = 1; report < MinMaxValues::kExaminedEvery; ++report) {
        EXPECT_FALSE(values.Count(counts.x, counts.y, counts.z, modelId).Any()) << report;
    }
    return values.Count(counts.x, counts.y, counts.z, modelId);
}

TEST(MinMaxValuesTest, TheExaminedReportIsCountedFromItsModelsZero) {
    // The zero is 8192 for TRKPRIM and 512 for TRKBAS, so 500 becomes -12 and 1023 becomes 511.
    // Another identifier is itself the zero, read as a signed 16-bit number: 0xFFF0 is -16, so
    // count 0 lies at +16, while 0x0100 is 256, so 300 lies at 44.
    const struct {
        const char* name;
        std::uint16_t modelId;
        Counts counts;
        std::int32_t min[3];
        std::int32_t max[3];
    } cases[] = {
        {"TRKPRIM X above", PRODUCT_ID_TRKPRIM, {8200, 8192, 8192}, {0, 0, 0}, {8, 0, 0}},
        {"TRKBAS Z below", PRODUCT_ID_TRKBAS, {512, 512, 500}, {0, 0, -12}, {0, 0, 0}},
        {"TRKBAS mixed", PRODUCT_ID_TRKBAS, {0, 1023, 512}, {-512, 0, 0}, {0, 511, 0}},
        {"no model counts from 0", 0, {5, 0, 0}, {0, 0, 0}, {5, 0, 0}},
        {"other identifier is signed", 0xFFF0, {0, 0, 0}, {0, 0, 0}, {16, 16, 16}},
        {"other identifier positive", 0x0100, {0, 256, 300}, {-256, 0, 0}, {0, 0, 44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, since extremes from the previous one would hide smaller
        // changes.
        MinMaxValues values;
        const MinMaxChanges changes = CountStride(values, c.counts, c.modelId);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            EXPECT_EQ(values.Min(axis), c.min[axis]);
            EXPECT_EQ(values.Max(axis), c.max[axis]);
            // A change is reported exactly where a value moved away from its start at 0.
            EXPECT_EQ(changes.min[axis],
                      c.min[axis] != 0 ? std::optional(c.min[axis]) : std::nullopt);
            EXPECT_EQ(changes.max[axis],
                      c.max[axis] != 0 ? std::optional(c.max[axis]) : std::nullopt);
        }
    }
}

TEST(MinMaxValuesTest, OnlyEveryTwentiethReportIsExaminedAndTheCountCarriesOn) {
    MinMaxValues values;
    int examined = 0;
    // Each report lies further out, so every examined one is a new extreme on every axis.
    for (int report = 1; report <= 3 * MinMaxValues::kExaminedEvery; ++report) {
        // Chosen so that the distance from zero equals the report's number, which makes the
        // expected maximum simply `report`.
        const auto count = static_cast<std::uint16_t>(8192 + report);
        if (values.Count(count, count, count, PRODUCT_ID_TRKPRIM).Any()) {
            ++examined;
            EXPECT_EQ(report % MinMaxValues::kExaminedEvery, 0) << report;
            EXPECT_EQ(values.Max(0), report);
        }
    }
    EXPECT_EQ(examined, 3);

    // A measurement stopped after 7 reports: the next one's 13th report is examined.
    MinMaxValues acrossRuns;
    for (int report = 1; report <= 7; ++report) {
        acrossRuns.Count(9000, 9000, 9000, PRODUCT_ID_TRKPRIM);
    }
    // 7 + 12 = 19 reports so far, still one short of the stride.
    for (int report = 1; report < 13; ++report) {
        EXPECT_FALSE(acrossRuns.Count(9000, 9000, 9000, PRODUCT_ID_TRKPRIM).Any()) << report;
    }
    EXPECT_TRUE(acrossRuns.Count(9000, 9000, 9000, PRODUCT_ID_TRKPRIM).Any());
}

TEST(MinMaxValuesTest, AnEqualValueChangesNothingAndTheOppositeEndStaysAtZero) {
    MinMaxValues values;
    // Sets X to a maximum of 108 and Y to a minimum of -92. The later 8250 and 8150 give 58 and
    // -42, which lie inside these.
    ASSERT_TRUE(CountStride(values, {8300, 8100, 8192}, PRODUCT_ID_TRKPRIM).Any());
    EXPECT_FALSE(CountStride(values, {8300, 8100, 8192}, PRODUCT_ID_TRKPRIM).Any());
    EXPECT_FALSE(CountStride(values, {8250, 8150, 8192}, PRODUCT_ID_TRKPRIM).Any());
    EXPECT_EQ(values.Min(0), 0) << "a value steadily above zero leaves the minimum at 0";
    EXPECT_EQ(values.Max(1), 0);
}

TEST(MinMaxValuesTest, ResetClearsTheValuesAndStartsTheCountAgain) {
    MinMaxValues values;
    CountStride(values, {9000, 7000, 8192}, PRODUCT_ID_TRKPRIM);
    // Leaves the count in mid-stride. If Reset kept those 7, the 13th report of the stride below
    // would already be examined and CountStride would fail.
    for (int report = 1; report <= 7; ++report) {
        values.Count(9000, 7000, 8192, PRODUCT_ID_TRKPRIM);
    }
    values.Reset();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(values.Min(axis), 0);
        EXPECT_EQ(values.Max(axis), 0);
    }
    const MinMaxChanges changes = CountStride(values, {9000, 7000, 8192}, PRODUCT_ID_TRKPRIM);
    // 9000 - 8192 = 808 and 7000 - 8192 = -1192.
    EXPECT_EQ(changes.max[0], 808);
    EXPECT_EQ(changes.min[1], -1192);
}

}  // namespace
}  // namespace tarvik::trace
