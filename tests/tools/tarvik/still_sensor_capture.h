#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/tarvik/line_text.h"

namespace tarvik::cli {

// The report log's text split at its line ends; the last line, "---END---", has none.
inline std::vector<std::string> ReportLogLines(const std::string& path) {
    return testing::Lines(testing::ReadUtf16LeAscii(path) + "\r\n", "\r\n");
}

// "k;\t0;\t1;\t-2;\ts;": the line of a sensor that streams 8192, 8193, 8190, with the second
// mark of every 125th report.
inline std::string StillLine(int counter) {
    const int second = counter % 125 == 0 ? counter / 125 : 0;
    return std::to_string(counter) + ";\t0;\t1;\t-2;\t" + std::to_string(second) + ";";
}

constexpr std::string_view kStillSensor =
    R"({"serial": "P1", "product": "TRKPRIM", "registers": {"0x35": "0x04", "0x20": "0x70"},
        "stream": [[8192, 8193, 8190]])";

}  // namespace tarvik::cli
