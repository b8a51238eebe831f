/*
 * Turns a report log's header and its reports into text. BuildReportLogHeader writes the labelled
 * lines and passes the serial, range and bandwidth texts through OnOneLine, so a line break inside
 * one cannot start a new header line. AppendReportLine builds each report line in a stack buffer
 * and appends it to the caller's text in one step.
 */
#include "trace/core/report_log_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "report_log/report.h"

namespace tarvik::trace {

namespace {

std::string OnOneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and be blanked as a control character.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
            c = ' ';
        }
    }
    return line;
}

// Writes the value and its separator at `out`; returns the end.
char* PutField(char* out, std::int32_t value, std::string_view separator) {
    // The longest value, -2147483648, has 11 characters, so the conversion always fits.
    out = std::to_chars(out, out + 11, value).ptr;
    return std::copy(separator.begin(), separator.end(), out);
}

}  // namespace

std::string FormatHeaderDate(const std::tm& time) {
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900: 0 and 124 give "01.2024".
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
    // Five fields of at most 11 characters, four ";\t" and ";\r\n".
    char line[5 * 11 + 4 * 2 + 3];
    // Axis values are written relative to the neutral count, so an axis at neutral reads 0.
    char* end = PutField(line, counter, ";\t");
    end = PutField(end, counts.x - kNeutralCount, ";\t");
    end = PutField(end, counts.y - kNeutralCount, ";\t");
    end = PutField(end, counts.z - kNeutralCount, ";\t");
    end = PutField(end, second, ";\r\n");
    text.append(line, end);
}

}  // namespace tarvik::trace
