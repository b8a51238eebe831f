#include "trace/core/spectrum_span.h"

#include <gtest/gtest.h>

namespace tarvik::trace {
namespace {

TEST(SpectrumSpanTest, TheSpanEndsAtTheGivenReportAndStaysInTheStore) {
    const struct {
        std::size_t newest;
        std::size_t length;
        ReportSpan span;
    } cases[] = {
        {99999, 10000, {90000, 10000}},  // live
        {99999, 100000, {0, 100000}},    // the whole store
        {50000, 10000, {40001, 10000}},  // scrolled back
        {5000, 10000, {0, 5001}},        // near the oldest report
        {150000, 2048, {97952, 2048}},   // beyond the newest
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpectrumSpan(c.newest, c.length), c.span) << c.newest << " " << c.length;
    }
}

}  // namespace
}  // namespace tarvik::trace
