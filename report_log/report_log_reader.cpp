#include "report_log/report_log_reader.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "report_log/report_log_error.h"
#include "report_log/report_log_format.h"
#include "sensor/utf16_line_reader.h"

namespace tarvik::trace {

namespace {

// The C library's white space in the "C" locale.
bool IsCSpace(char16_t unit) {
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

// Whether the line is the ASCII `text`, unit for unit.
bool IsText(std::u16string_view line, std::string_view text) {
    return std::equal(line.begin(), line.end(), text.begin(), text.end(),
                      [](char16_t unit, char c) { return unit == static_cast<unsigned char>(c); });
}

std::u16string_view Trimmed(std::u16string_view line) {
    while (!line.empty() && IsCSpace(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsCSpace(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// The integer at the start of `text` as the C library converts one into an int.
std::int32_t CIntegerValue(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Gathered as a magnitude that stops growing beyond int's range.
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = std::min(kLimit, magnitude * 10 + (text[i] - u'0'));
    }
    const std::int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

std::uint16_t CountFromField(std::int32_t field) {
    return static_cast<std::uint16_t>(kNeutralCount + static_cast<std::uint16_t>(field));
}

Report ParseDataLine(std::u16string_view line) {
    std::int32_t fields[4] = {0, 0, 0, 0};  // X, Y, Z, Second
    constexpr char16_t kSeparator = kFieldEnd;
    std::size_t separator = line.find(kSeparator);
    for (std::int32_t& field : fields) {
        if (separator == std::u16string_view::npos) {
            break;
        }
        const std::u16string_view rest = line.substr(separator + 1);
        field = CIntegerValue(rest);
        separator = line.find(kSeparator, separator + 1);
    }
    return {CountFromField(fields[0]), CountFromField(fields[1]), CountFromField(fields[2]),
            static_cast<std::uint16_t>(fields[3])};
}

ReportLogReading Read(Utf16LineReader& lines) {
    ReportLogReading reading;
    reading.reports = std::make_unique<ReportArray>();
    ReportArray& reports = *reading.reports;
    // The first kReportStoreSize data lines go to the front while the rest is counted; one
    // pass, so a file that changes meanwhile cannot make the count and the data disagree.
    std::size_t count = 0;
    bool inside = false;
    while (const auto line = lines.Next()) {
        const std::u16string_view text = Trimmed(*line);
        if (IsText(text, kEndMarker)) {
            inside = false;
        } else if (text.size() > kEndMarker.size() &&
                   IsText(text.substr(0, kEndMarker.size()), kEndMarker) &&
                   IsText(text.substr(kEndMarker.size()), kBeginMarker)) {
            // Earlier versions wrote the next BEGIN right behind an END.
            inside = true;
            continue;
        } else if (inside) {
            if (count < kReportStoreSize) {
                reports[count] = ParseDataLine(text);
            }
            ++count;
        }
        if (IsText(text, kBeginMarker)) {
            inside = true;
        }
    }
    if (const std::error_code error = lines.Error()) {
        return {error, nullptr, 0};
    }
    if (count < kReportStoreSize) {
        const auto read = reports.begin() + static_cast<std::ptrdiff_t>(count);
        std::move_backward(reports.begin(), read, reports.end());
        std::fill(reports.begin(), reports.end() - static_cast<std::ptrdiff_t>(count), Report{});
    }
    reading.dataLines = count;
    return reading;
}

}  // namespace

ReportLogReading ReadReportLogFile(const std::filesystem::path& path) {
    // A pipe or a device could block or never end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        return {error, nullptr, 0};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return {make_error_code(ReportLogError::NotARegularFile), nullptr, 0};
    }
    Utf16LineReader lines = Utf16LineReader::FromFile(path);
    return Read(lines);
}

ReportLogReading ReadReportLogBytes(std::string_view bytes) {
    Utf16LineReader lines = Utf16LineReader::FromBytes(bytes);
    return Read(lines);
}

std::string NoReportsFoundMessage(const std::filesystem::path& path) {
    return "No reports found in " + path.string() + ".";
}

}  // namespace tarvik::trace
