/*
 * Builds the text of a report log in memory: the header from a ReportLogHeader, and one data line
 * at a time from a counter, a raw sample and a second. The header's free texts go through
 * OnOneLine before they are joined, so the line structure comes from this code alone. A data line
 * is put together in a stack buffer by PutField and Put, each starting where the one before ended.
 * Nothing is kept between calls.
 */
#include "report_log/report_log_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "report_log/report.h"

namespace tarvik::report_log {

namespace {

std::string OnOneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would
        // be negative there, count as below 0x20 and turn into spaces.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
            c = ' ';
        }
    }
    return line;
}

// Writes the value and its field end at `out`; returns the end.
char* PutField(char* out, std::int32_t value) {
    // Eleven characters hold the longest value, -2147483648, so to_chars cannot run out of room
    // and its error needs no look.
    out = std::to_chars(out, out + 11, value).ptr;
    *out++ = kFieldEnd;
    return out;
}

// Writes the text at `out`; returns the end.
char* Put(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

}  // namespace

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string FormatHeaderDate(const std::tm& time) {
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900, so 0 and 125 are written as 01 and 2025.
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d %.2d.%.2d.%.4d", time.tm_hour, time.tm_min,
                  time.tm_sec, time.tm_mday, time.tm_mon + 1, time.tm_year + 1900);
    return text;
}

std::string BuildReportLogHeader(const ReportLogHeader& header) {
    char device[16];
    std::snprintf(device, sizeof device, "%x", static_cast<unsigned>(header.modelId));
    std::string text;
    const auto addLine = [&text](std::string_view start, std::string_view rest) {
        text.append(start).append(rest).append(kLineEnd);
    };
    addLine("---INFO---", "");
    addLine("---Descriprion of report: Counter;X;Y;Z;Second;---", "");
    addLine("Device: ", device);
    addLine("Serial: ", OnOneLine(header.serial));
    addLine("Date: ", FormatHeaderDate(header.writtenAt));
    addLine("Range: ", OnOneLine(header.rangeText));
    addLine("Bandwidth: ", OnOneLine(header.bandwidthText));
    return text;
}

void AppendReportLine(std::string& text, std::int32_t counter, StreamSample counts,
                      std::int32_t second) {
    // Five fields of at most 11 characters with their field ends, four tabs and the line end.
    char line[5 * 12 + 4 + kLineEnd.size()];
    char* end = Put(PutField(line, counter), "\t");
    end = Put(PutField(end, counts.x - kNeutralCount), "\t");
    end = Put(PutField(end, counts.y - kNeutralCount), "\t");
    end = Put(PutField(end, counts.z - kNeutralCount), "\t");
    end = Put(PutField(end, second), kLineEnd);
    text.append(line, end);
}

}  // namespace tarvik::report_log
