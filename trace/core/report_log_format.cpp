#include "trace/core/report_log_format.h"

#include <charconv>
#include <cstdio>

#include "trace/core/report.h"

namespace tarvik::trace {

namespace {

std::string OnOneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
            c = ' ';
        }
    }
    return line;
}

void AppendField(std::string& text, std::int32_t value, std::string_view separator) {
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    text.append(digits, result.ptr);
    text.append(separator);
}

}  // namespace

std::string FormatHeaderDate(const std::tm& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d %.2d.%.2d.%.4d", time.tm_hour, time.tm_min,
                  time.tm_sec, time.tm_mday, time.tm_mon + 1, time.tm_year + 1900);
    return text;
}

std::string BuildReportLogHeader(const ReportLogHeader& header) {
    char device[16];
    std::snprintf(device, sizeof device, "%x", static_cast<unsigned>(header.modelId));
    std::string text = "---INFO---\r\n---Descriprion of report: Counter;X;Y;Z;Second;---\r\n";
    text += "Device: " + std::string(device) + "\r\n";
    text += "Serial: " + OnOneLine(header.serial) + "\r\n";
    text += "Date: " + FormatHeaderDate(header.writtenAt) + "\r\n";
    text += "Range: " + OnOneLine(header.rangeText) + "\r\n";
    text += "Bandwidth: " + OnOneLine(header.bandwidthText) + "\r\n";
    return text;
}

void AppendReportLine(std::string& text, std::int32_t counter, StreamSample counts,
                      std::int32_t second) {
    AppendField(text, counter, ";\t");
    AppendField(text, counts.x - kNeutralCount, ";\t");
    AppendField(text, counts.y - kNeutralCount, ";\t");
    AppendField(text, counts.z - kNeutralCount, ";\t");
    AppendField(text, second, ";\r\n");
}

}  // namespace tarvik::trace
