#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "sensor/protocol.h"

// The report log file's lines, as Save and the live record file write them. On disk they are
// UTF-16LE without a byte-order mark, with CR LF line ends; here they are ASCII or UTF-8 text
// for Utf16TextWriter.
namespace tarvik::report_log {

inline constexpr std::string_view kBeginMarker = "---BEGIN---";
inline constexpr std::string_view kEndMarker = "---END---";  // the file's last line, no line end
inline constexpr std::string_view kLineEnd = "\r\n";
// Ends every field of a data line; the reader finds the fields by it.
inline constexpr char kFieldEnd = ';';

// What the header tells about the measurement.
struct ReportLogHeader {
    std::uint16_t modelId = 0;  // USB product identifier of the sensor selected last; 0: none
    std::string serial;         // UTF-8; empty before any selection
    std::tm writtenAt{};        // local time the header is written at
    std::string rangeText = "N/A";
    std::string bandwidthText = "N/A";
};

// The local time now, for ReportLogHeader::writtenAt.
std::tm LocalTimeNow();

// "hh:mm:ss dd.mm.yyyy" (month 1 to 12, year of four digits at least).
std::string FormatHeaderDate(const std::tm& time);

// The seven header lines, each with CR LF, without the BEGIN marker. Control characters in the
// texts (a serial from the sensor, say) become spaces, so no text can start a line of its own.
std::string BuildReportLogHeader(const ReportLogHeader& header);

// Appends one data line with its CR LF: "counter;\tX;\tY;\tZ;\tsecond;" where X, Y and Z are the
// raw counts less kNeutralCount (so a TRKBAS zero of 512 reads -7680).
void AppendReportLine(std::string& text, std::int32_t counter, StreamSample counts,
                      std::int32_t second);

}  // namespace tarvik::report_log
