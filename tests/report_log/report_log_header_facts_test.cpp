/*
 * Checks what can be learned from a log's header when it is read back. Header text is turned into
 * UTF-16 bytes and read line by line into facts, and from those come the scale and the zero
 * counts. A header with a known model and range gives accelerations; otherwise only counts remain,
 * together with the reason.
 */
#include "report_log/report_log_header_facts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "report_log/report.h"
#include "report_log/report_log_format.h"
#include "sensor/identifiers_in_force.h"
#include "tests/support/utf16_bytes.h"

namespace tarvik::report_log {
namespace {

ReportLogHeaderFacts FactsOf(const std::string& ascii) {
    const std::string bytes = testing::Utf16LeBytes(ascii);
    system::Utf16LineReader lines = system::Utf16LineReader::FromBytes(bytes);
    return ReadReportLogHeaderFacts(lines);
}

// Lower case without a prefix, the form the Device line is written in. Four digits at most and the
// closing null fit in the buffer.
std::string Hex(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

TEST(ReportLogHeaderFactsTest, TheWrittenHeaderReadsBackAndGivesTheModelsScale) {
    const std::uint16_t bas = IdentifiersInForce().trkbas;
    const ReportLogHeader header{bas, "B 7", LocalTimeNow(), "4 G", "50 Hz"};
    const ReportLogHeaderFacts facts =
        FactsOf(BuildReportLogHeader(header) + "---BEGIN---\r\n0;\t1;\t2;\t3;\t0;\r\n---END---");
    EXPECT_EQ(facts.device, bas);
    EXPECT_EQ(facts.Model(), SensorModel::TRKBAS);
    EXPECT_EQ(facts.serial, "B 7");
    EXPECT_EQ(facts.rangeText, "4 G");
    EXPECT_EQ(facts.bandwidthText, "50 Hz");
    // A TRKBAS zero of 512 is written as -7680; 4 G is 128 counts per g.
    const AccelerationScale scale = ReportLogScale(facts);
    // The count is 8192 - 7680 + 128 = 640, which is 128 above the zero of 512 and so 1 g.
    EXPECT_DOUBLE_EQ(scale.Acceleration(2, kNeutralCount - 7680 + 128, AccelerationUnit::G), 1.0);
}

TEST(ReportLogHeaderFactsTest, MissingOrUnreadableLinesLeaveOnlyCounts) {
    struct Case {
        std::string header;
        std::string why;
    };
    const std::string prim = "Device: " + Hex(IdentifiersInForce().trkprim) + "\r\n";
    // An unlisted range such as 5 G counts as unknown, just like N/A. When model and range are
    // both missing, as in the last case, the model is the reason given.
    const Case cases[] = {
        {prim + "Range: N/A\r\n", "the range is not known"},
        {prim + "Range: 5 G\r\n", "the range is not known"},
        {prim, "the range is not known"},
        {"Device: 0\r\nRange: 2 G\r\n", "the sensor model is not known"},
        {"Device: zz\r\nRange: 2 G\r\n", "the sensor model is not known"},
        // Lines after the first BEGIN are data, not header.
        {"---BEGIN---\r\n" + prim + "Range: 2 G\r\n", "the sensor model is not known"},
    };
    for (const Case& c : cases) {
        const ReportLogHeaderFacts facts = FactsOf(c.header);
        EXPECT_EQ(ReportLogScale(facts).WhyCountsOnly(), c.why) << c.header;
        // Without a usable scale the zero still has a value, the neutral count, so counts can be
        // shown relative to it.
        EXPECT_EQ(ReportLogZeroCounts(facts)[0], kNeutralCount) << c.header;
    }
}

}  // namespace
}  // namespace tarvik::report_log
