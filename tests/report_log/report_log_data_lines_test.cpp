#include "report_log/report_log_data_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/utf16_bytes.h"

namespace tarvik::report_log {
namespace {

// Each data line's X field and whether it began a block: "+" before the value.
std::string Walk(const std::string& text) {
    const std::string bytes = testing::Utf16LeBytes(text);
    system::Utf16LineReader lines = system::Utf16LineReader::FromBytes(bytes);
    std::string seen;
    const std::error_code error = ForEachDataLine(lines, [&](const Report& report, bool start) {
        seen += (start ? "+" : "") + std::to_string(report.x - kNeutralCount) + " ";
    });
    EXPECT_FALSE(error);
    return seen;
}

TEST(ReportLogDataLinesTest, TellsWhereEachBlockBegins) {
    EXPECT_EQ(Walk("head\r\n---BEGIN---\r\n1;1;\r\n2;2;\r\n---END---\r\nx;9;\r\n"
                   "---BEGIN---\r\n3;3;\r\n---END---"),
              "+1 2 +3 ");
    // The form earlier versions wrote between two blocks.
    EXPECT_EQ(Walk("---BEGIN---\r\n1;1;\r\n---END------BEGIN---\r\n2;2;\r\n---END---"), "+1 +2 ");
    // A BEGIN inside a block is one of its data lines.
    EXPECT_EQ(Walk("---BEGIN---\r\n1;1;\r\n---BEGIN---\r\n2;2;\r\n---END---"), "+1 0 2 ");
    // An empty block begins nothing.
    EXPECT_EQ(Walk("---BEGIN---\r\n---END---\r\n---BEGIN---\r\n4;4;\r\n"), "+4 ");
}

}  // namespace
}  // namespace tarvik::report_log
