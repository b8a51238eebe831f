/*
 * Reads the sensor's facts back out of a report log's header and derives from them the zero counts
 * and the scale that its data lines need. Lines are gathered from the reader's pieces, converted
 * to UTF-8, trimmed and matched by key until the BEGIN marker, the line limit or the end of input.
 * Model() turns the device number into a model, and both ReportLogZeroCounts and ReportLogScale
 * build on it, so an unknown device changes both results.
 */
#include "report_log/report_log_header_facts.h"

#include <charconv>
#include <string_view>

#include "report_log/report.h"
#include "report_log/report_log_format.h"
#include "system/utf8_text.h"

namespace tarvik::report_log {

namespace {

constexpr int kLinesRead = 64;
constexpr std::size_t kLongestLineKept = 256;

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The text behind `key` on a header line, trimmed; none for another line.
std::optional<std::string_view> Value(std::string_view line, std::string_view key) {
    if (!line.starts_with(key)) {
        return std::nullopt;
    }
    return Trimmed(line.substr(key.size()));
}

std::optional<std::string> Setting(std::string_view text) {
    // "N/A" is what ReportLogHeader holds until a setting is known, so it counts as no value
    // rather than as a text.
    if (text.empty() || text == "N/A") {
        return std::nullopt;
    }
    return std::string(text);
}

std::optional<std::uint16_t> Device(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole text must be one hexadecimal number: "0x1f" is refused because parsing stops at
    // the x, and "12345" because it exceeds 16 bits. The number is parsed into a wider type so
    // that the range check can see such a value.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<SensorModel> ReportLogHeaderFacts::Model() const {
    if (!device) {
        return std::nullopt;
    }
    return ModelOfProduct(*device);
}

ReportLogHeaderFacts ReadReportLogHeaderFacts(const std::filesystem::path& path,
                                              system::Utf16LineReader::HeldFile held) {
    system::Utf16LineReader lines = system::Utf16LineReader::FromFile(
        path, system::Utf16LineReader::kDefaultMaxLineUnits, held);
    return ReadReportLogHeaderFacts(lines);
}

ReportLogHeaderFacts ReadReportLogHeaderFacts(system::Utf16LineReader& lines) {
    ReportLogHeaderFacts facts;
    std::u16string line;
    for (int read = 0; read < kLinesRead;) {
        const std::optional<system::Utf16LineReader::Piece> piece = lines.NextPiece();
        if (!piece) {
            break;
        }
        // A line may come in several pieces. Only its first 256 UTF-16 units are kept, but the
        // later pieces are still consumed, so a very long line neither grows the buffer nor counts
        // as more than one line.
        if (line.size() < kLongestLineKept) {
            line.append(piece->units.substr(0, kLongestLineKept - line.size()));
        }
        if (!piece->endsLine) {
            continue;
        }
        ++read;
        const std::string text = system::Utf16ToUtf8(line);
        line.clear();
        const std::string_view trimmed = Trimmed(text);
        if (trimmed == kBeginMarker) {
            break;
        }
        if (const auto device = Value(trimmed, "Device:")) {
            // If a key comes twice, the later line wins, even when its value does not read and so
            // clears the earlier one.
            facts.device = Device(*device);
        } else if (const auto serial = Value(trimmed, "Serial:")) {
            facts.serial = std::string(*serial);
        } else if (const auto range = Value(trimmed, "Range:")) {
            facts.rangeText = Setting(*range);
        } else if (const auto bandwidth = Value(trimmed, "Bandwidth:")) {
            facts.bandwidthText = Setting(*bandwidth);
        }
    }
    return facts;
}

std::array<double, 3> ReportLogZeroCounts(const ReportLogHeaderFacts& facts) {
    const std::optional<SensorModel> model = facts.Model();
    const double zero = model ? StreamCentreValue(*model) : kNeutralCount;
    return {zero, zero, zero};
}

AccelerationScale ReportLogScale(const ReportLogHeaderFacts& facts) {
    return AccelerationScale::Nominal(facts.Model(), facts.rangeText.value_or(""),
                                      ReportLogZeroCounts(facts));
}

}  // namespace tarvik::report_log
