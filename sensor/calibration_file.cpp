/*
 * Reads and writes the text file that keeps a calibration per sensor serial. ReadCalibrationFile
 * loads the text within a size limit and hands it to ParseCalibrationFile, which goes line by
 * line, gathers one section at a time and stores it when the next begins or the text ends. The
 * first bad line ends the parse with a problem and no calibrations, so a partly read file is not
 * used. ScaleForSerial then applies a found entry to a nominal scale. Reading and writing share
 * one key table, and the parser uses the same checks of serials and values that are offered to
 * callers.
 */
#include "sensor/calibration_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "sensor/identifier_loading.h"
#include "system/bounded_file_read.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "system/utf8_text.h"

namespace tarvik {

namespace {

// The carriage return is here so that lines ending in CR LF read like those ending in LF.
constexpr std::string_view kBlank = " \t\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kFileName = "calibration.conf";

// A working sensor is never this far from its nominal scale; further, the file is wrong.
constexpr double kLargestOffsetG = 1.0;
constexpr double kSmallestGain = 0.5;
constexpr double kLargestGain = 2.0;

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// Ties a key's name to the axis and the member it sets, so parser and writer need no branch per
// key.
struct Key {
    std::string_view name;
    std::size_t axis;
    double AxisCalibration::*field;
};
// A key's position here is also its index in OpenSection::lineOfKey, and the order is the one
// CalibrationFileText writes.
constexpr std::array<Key, 6> kKeys{{{"x_offset_g", 0, &AxisCalibration::offsetG},
                                    {"x_gain", 0, &AxisCalibration::gain},
                                    {"y_offset_g", 1, &AxisCalibration::offsetG},
                                    {"y_gain", 1, &AxisCalibration::gain},
                                    {"z_offset_g", 2, &AxisCalibration::offsetG},
                                    {"z_gain", 2, &AxisCalibration::gain}}};

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up, so "1.0g" is refused. from_chars ignores the locale, takes
    // no leading plus sign, and accepts "inf" and "nan", which the finite test turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string NumberText(double value) {
    std::array<char, 32> text{};
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters, so 32 are enough.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), result.ptr};
}

// The section being read: where it began and which keys it gave.
struct OpenSection {
    std::string serial;
    SensorCalibration calibration;
    std::array<int, kKeys.size()> lineOfKey{};  // 0: not given
};

}  // namespace

std::filesystem::path CalibrationFilePath() {
    const std::string sensorsFile = StandardIdentifierPlaces().userFile;
    // With no place for the user's sensor list there is none for this file either;
    // ReadCalibrationFile takes the empty path as no file.
    if (sensorsFile.empty()) {
        return {};
    }
    return system::PathFromUtf8(sensorsFile).replace_filename(kFileName);
}

CalibrationFileReading ReadCalibrationFile(const std::filesystem::path& path) {
    std::error_code error;
    // A missing file is no error: it gives no calibrations and no problem. Other failures of
    // status, such as a folder that may not be searched, go on to the read, which reports them.
    if (path.empty() ||
        std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
        return {};
    }
    const std::string name = system::Utf8FromPath(path);
    std::string problem;
    const std::optional<std::string> text = system::ReadBoundedRegularFile(
        name, kLargestCalibrationFileBytes, "calibration file", problem);
    if (!text) {
        return {{}, system::Printable(name + ": " + problem)};
    }
    return ParseCalibrationFile(*text, name);
}

CalibrationFileReading ParseCalibrationFile(std::string_view text, std::string_view fileName) {
    CalibrationFileReading reading;
    std::map<std::string, int> lineOfSerial;
    std::optional<OpenSection> section;
    int lineNumber = 0;
    // Returns a new reading instead of `reading`, which drops the sections already stored. It sees
    // lineNumber by reference and so names the current line.
    const auto fail = [&](const std::string& problem) {
        return CalibrationFileReading{
            {},
            system::Printable(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " +
                              problem)};
    };
    // Moves the serial out of the section, so the section has to be replaced or left alone
    // afterwards. The emplace meets no earlier entry, since repeated serials are refused first.
    const auto closeSection = [&] {
        if (section) {
            reading.bySerial.emplace(std::move(section->serial), section->calibration);
        }
    };
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // Steps past the line feed too; a last line without one uses up the text and ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        // A serial may hold '#' and ']', so a section line has no comment.
        if (line.starts_with('[') && line.ends_with(']') && line.size() >= 2) {
            const std::string serial(line.substr(1, line.size() - 2));
            if (const std::string problem = SerialProblem(serial); !problem.empty()) {
                return fail("the serial \"" + serial + "\" " + problem);
            }
            // lineOfSerial holds the open section as well, which is not yet in bySerial, so two
            // sections of one serial in a row are also caught.
            if (const auto earlier = lineOfSerial.find(serial); earlier != lineOfSerial.end()) {
                return fail("the section [" + serial + "] is given twice (first on line " +
                            std::to_string(earlier->second) + ")");
            }
            // Stores the previous section before the assignment below overwrites it. A section
            // without keys is stored too, with offset 0 and gain 1.
            closeSection();
            lineOfSerial.emplace(serial, lineNumber);
            section = OpenSection{serial, {}, {}};
            continue;
        }
        // Drops a trailing comment: "x_gain = 1.01 # bench" leaves "x_gain = 1.01". Without a '#'
        // the whole line stays.
        const std::string_view content = Trimmed(line.substr(0, line.find('#')));
        const auto equals = content.find('=');
        if (equals == std::string_view::npos) {
            return fail("expected \"[SERIAL]\" or \"key = value\", found \"" +
                        std::string(content) + "\"");
        }
        const std::string_view name = Trimmed(content.substr(0, equals));
        const std::string_view value = Trimmed(content.substr(equals + 1));
        std::size_t index = 0;
        while (index < kKeys.size() && kKeys[index].name != name) {
            ++index;
        }
        if (index == kKeys.size()) {
            return fail("unknown key \"" + std::string(name) +
                        "\" (the keys are x_offset_g, x_gain, y_offset_g, y_gain, z_offset_g and "
                        "z_gain)");
        }
        if (!section) {
            return fail("\"" + std::string(name) + "\" stands before any [SERIAL] section");
        }
        if (section->lineOfKey[index] != 0) {
            return fail("\"" + std::string(name) + "\" is given twice in [" + section->serial +
                        "] (first on line " + std::to_string(section->lineOfKey[index]) + ")");
        }
        const std::optional<double> number = ParseNumber(value);
        if (!number) {
            return fail("bad value \"" + std::string(value) + "\" for " + std::string(name) +
                        ": a decimal number such as 0.0123");
        }
        AxisCalibration& axis = section->calibration[kKeys[index].axis];
        axis.*kKeys[index].field = *number;
        // The check covers both fields of the axis, but the other one is either its default or
        // already passed, so a problem belongs to the value just read.
        if (const std::string problem = AxisCalibrationProblem(axis); !problem.empty()) {
            return fail(std::string(name) + " = " + std::string(value) + ": " + problem);
        }
        section->lineOfKey[index] = lineNumber;
    }
    // No section line follows the last section, so it is stored here.
    closeSection();
    return reading;
}

AccelerationScale ScaleForSerial(const AccelerationScale& nominal,
                                 const CalibrationFileReading& reading, std::string_view serial) {
    const auto found = reading.bySerial.find(std::string(serial));
    // A serial without an entry keeps the nominal scale.
    return found == reading.bySerial.end() ? nominal : nominal.Calibrated(found->second);
}

std::string SerialProblem(std::string_view serial) {
    if (serial.empty()) {
        return "is empty";
    }
    if (!system::Utf8ToUtf16(serial)) {
        return "is not UTF-8";
    }
    for (const char c : serial) {
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative there and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return "holds a control character";
        }
    }
    // front and back need the text not to be empty, which the first check ensures. Tabs and
    // carriage returns were refused above, so this is left to catch spaces.
    if (kBlank.find(serial.front()) != std::string_view::npos ||
        kBlank.find(serial.back()) != std::string_view::npos) {
        return "begins or ends with a blank";
    }
    return {};
}

std::string AxisCalibrationProblem(const AxisCalibration& axis) {
    // Written as a negated comparison so that NaN, for which each comparison is false, is refused;
    // the gain test below works the same way.
    if (!(std::fabs(axis.offsetG) <= kLargestOffsetG)) {
        return "an offset is at most " + NumberText(kLargestOffsetG) + " g either way";
    }
    if (!(axis.gain >= kSmallestGain && axis.gain <= kLargestGain)) {
        return "a gain is from " + NumberText(kSmallestGain) + " to " + NumberText(kLargestGain);
    }
    return {};
}

// Writes all six keys per serial, defaults included, in the map's order. The text reads back to
// the same values as long as the serials pass SerialProblem and the axes pass
// AxisCalibrationProblem.
std::string CalibrationFileText(const std::map<std::string, SensorCalibration>& bySerial) {
    std::string text = "# written by tarvik calibrate\n";
    for (const auto& [serial, calibration] : bySerial) {
        text += "\n[" + serial + "]\n";
        for (const Key& key : kKeys) {
            text +=
                std::string(key.name) + " = " + NumberText(calibration[key.axis].*key.field) + "\n";
        }
    }
    return text;
}

}  // namespace tarvik
