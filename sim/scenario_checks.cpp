/*
 * Turns a parsed JSON scenario into a SimulationScenario, checking it strictly on the way.
 * CheckScenario makes one ScenarioReader per document; its Read walks the "sensors" array, fills a
 * fresh setup for each entry and appends it once it has passed. The small typed readers at the
 * bottom (ReadInteger, ReadReal, ReadTriple) do the range checks, and the readers for single keys
 * build on them. A problem ends in Fail, which joins the current sensor's position with the key,
 * stores the text and returns false, and that false travels straight back up to CheckScenario. The
 * file system is touched only for a "replay" log.
 */
#include "sim/scenario_checks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

#include "report_log/report_log_reader.h"
#include "sensor/discovery.h"
#include "system/file_error_text.h"
#include "system/utf8_path.h"
#include "system/utf8_text.h"

namespace tarvik::sim {

namespace {

using nlohmann::json;

// The range is symmetric and equals the limit that LivelyMotion clamps its counts to; at 4096
// counts per g it is just under 2 g either way.
constexpr int kLargestCount = 8191;
constexpr std::int64_t kLargestNoise = 819;  // 0.2 g: "a little" noise, never the signal
constexpr std::int64_t kLongestTimeMs = 24LL * 60 * 60 * 1000;  // one day
constexpr double kLargestClockErrorPpm = 10000;                 // 1 %, far beyond any crystal
// Derived from the list type itself, so the limit and its error text follow when SensorList
// changes size.
constexpr std::size_t kLargestSensorCount = std::tuple_size_v<SensorList>;

// Reads one scenario; every check stops at the first problem and leaves its text in `problem_`.
class ScenarioReader {
  public:
    // Relative replay paths are taken from `folder`.
    explicit ScenarioReader(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Appends to `scenario` as it goes, so after a failure it still holds the sensors that passed
    // before the bad one; the caller must drop it then. An empty "sensors" array is accepted and
    // gives a scenario without sensors.
    bool Read(const json& root, SimulationScenario& scenario) {
        if (!root.is_object()) {
            return Fail("", "the scenario must be a JSON object");
        }
        // Runs before the search for "sensors", so a misspelt key is reported by its own name:
        // {"sensor": []} gives unknown key "sensor" rather than a missing "sensors".
        for (const auto& [key, value] : root.items()) {
            if (key != "sensors") {
                return Fail("", "unknown key \"" + key + "\"");
            }
        }
        const auto sensors = root.find("sensors");
        if (sensors == root.end()) {
            return Fail("", "the key \"sensors\" is missing");
        }
        if (!sensors->is_array()) {
            return Fail("sensors", "must be an array");
        }
        if (sensors->size() > kLargestSensorCount) {
            return Fail("sensors", "holds " + std::to_string(sensors->size()) +
                                       " sensors; the programs show at most " +
                                       std::to_string(kLargestSensorCount));
        }
        for (std::size_t i = 0; i < sensors->size(); ++i) {
            // Must be set before anything of this sensor is read, because Fail puts it in front of
            // each problem: an empty serial in the third entry is told as "sensors[2].serial: is
            // empty".
            where_ = "sensors[" + std::to_string(i) + "]";
            SimulatedSensorSetup setup;
            // The serial is compared with the sensors already accepted, so this has to come before
            // the push_back below; otherwise each sensor would find its own serial taken.
            if (!ReadSensor((*sensors)[i], setup) || !IsSerialNew(setup, scenario)) {
                return false;
            }
            scenario.sensors.push_back(std::move(setup));
        }
        return true;
    }

    // Holds a text only after Read returned false. The reference points into the reader and ends
    // with it.
    const std::string& Problem() const { return problem_; }

  private:
    // Checks the shape first (known keys, required keys, combinations that exclude each other) and
    // the values after that, so a forbidden combination is reported even if one of its values is
    // bad too.
    bool ReadSensor(const json& sensor, SimulatedSensorSetup& setup) {
        static const std::set<std::string> kKeys{"serial",
                                                 "product",
                                                 "vendor",
                                                 "order",
                                                 "registers",
                                                 "acceleration",
                                                 "stream",
                                                 "replay",
                                                 "stream_period_ms",
                                                 "clock_error_ppm",
                                                 "plug_ms",
                                                 "unplug_ms",
                                                 "acceleration_steps",
                                                 "acceleration_noise"};
        if (!sensor.is_object()) {
            return Fail("", "must be an object");
        }
        for (const auto& [key, value] : sensor.items()) {
            if (!kKeys.contains(key)) {
                return Fail("", "unknown key \"" + key + "\"");
            }
        }
        if (!sensor.contains("serial")) {
            return Fail("", "the key \"serial\" is missing");
        }
        if (!sensor.contains("product")) {
            return Fail("", "the key \"product\" is missing");
        }
        if (sensor.contains("stream") && sensor.contains("replay")) {
            return Fail("", "takes \"stream\" or \"replay\", not both");
        }
        // Steps say what the sensor measures at every moment; nothing else may say it too.
        for (const char* other : {"acceleration", "stream", "replay"}) {
            if (sensor.contains("acceleration_steps") && sensor.contains(other)) {
                return Fail(
                    "", "takes \"acceleration_steps\" or \"" + std::string(other) + "\", not both");
            }
        }
        // Noise is accepted only beside a fixed or stepped acceleration, which gives it a signal
        // to vary. It is therefore also refused for a sensor that has nothing but a "stream" or
        // "replay".
        if (sensor.contains("acceleration_noise") && !sensor.contains("acceleration") &&
            !sensor.contains("acceleration_steps")) {
            return Fail("acceleration_noise", "needs \"acceleration\" or \"acceleration_steps\"");
        }
        // Indexing a const json object with an absent key is undefined behaviour, so these two
        // reads rely on the contains checks above.
        if (!ReadSerial(sensor["serial"], setup) || !ReadProduct(sensor["product"], setup)) {
            return false;
        }
        if (sensor.contains("vendor")) {
            std::int64_t vendor = 0;
            if (!ReadInteger(sensor["vendor"], "vendor", 0, 0xFFFF, vendor)) {
                return false;
            }
            // The range check above keeps the number within 16 bits, so the cast loses nothing.
            // Without the key, the setup keeps its own default vendor.
            setup.vendorId = static_cast<std::uint16_t>(vendor);
        }
        // An optional key passes when it is absent or its reader succeeds, and the && chain stops
        // at the first failure, so a later reader cannot overwrite the stored problem. ReadTimes
        // has no such condition because it sets the stream period even when none of its keys is
        // given.
        return (!sensor.contains("order") || ReadOrder(sensor["order"], setup)) &&
               (!sensor.contains("registers") || ReadRegisters(sensor["registers"], setup)) &&
               (!sensor.contains("acceleration") ||
                ReadAcceleration(sensor["acceleration"], setup)) &&
               (!sensor.contains("acceleration_steps") ||
                ReadAccelerationSteps(sensor["acceleration_steps"], setup)) &&
               (!sensor.contains("acceleration_noise") ||
                ReadAccelerationNoise(sensor["acceleration_noise"], setup)) &&
               (!sensor.contains("stream") || ReadStream(sensor["stream"], setup)) &&
               (!sensor.contains("replay") || ReadReplay(sensor["replay"], setup)) &&
               ReadTimes(sensor, setup);
    }

    bool ReadSerial(const json& value, SimulatedSensorSetup& setup) {
        if (!value.is_string()) {
            return Fail("serial", "must be a text");
        }
        auto serial = system::Utf8ToUtf16(value.get<std::string>());
        if (!serial) {
            return Fail("serial", "is not valid UTF-8");
        }
        if (serial->empty()) {
            return Fail("serial", "is empty");
        }
        // ParseSimulationScenario refuses raw NUL bytes in the text, but a JSON escape can still
        // produce this character inside a string.
        if (serial->find(u'\0') != std::u16string::npos) {
            return Fail("serial", "contains U+0000");
        }
        // The length counts UTF-16 code units, not characters: one outside the Basic Multilingual
        // Plane takes two.
        if (serial->size() > kMaxSerialLength) {
            return Fail("serial", "is longer than 16 UTF-16 code units");
        }
        setup.serial = std::move(*serial);
        return true;
    }

    // Sensors are picked by serial, so two with one serial could not both be reached.
    bool IsSerialNew(const SimulatedSensorSetup& setup, const SimulationScenario& scenario) {
        // The index is also the sensor's position in the JSON array, since Read appends in order
        // and stops at the first entry that fails; the message can therefore point at the earlier
        // holder.
        for (std::size_t i = 0; i < scenario.sensors.size(); ++i) {
            if (scenario.sensors[i].serial == setup.serial) {
                return Fail("serial", "\"" + system::Utf16ToUtf8(setup.serial) +
                                          "\" is already the serial of sensors[" +
                                          std::to_string(i) + "]");
            }
        }
        return true;
    }

    // Takes a model name, which is mapped to the identifier in force, or a plain number, which may
    // be any 16-bit product ID. A number written as text is treated as a model name and refused.
    bool ReadProduct(const json& value, SimulatedSensorSetup& setup) {
        if (value.is_string()) {
            const auto model = value.get<std::string>();
            if (model == "TRKPRIM") {
                setup.productId = IdentifiersInForce().trkprim;
            } else if (model == "TRKBAS") {
                setup.productId = IdentifiersInForce().trkbas;
            } else {
                return Fail("product", "unknown model \"" + model + "\"");
            }
            return true;
        }
        std::int64_t number = 0;
        if (!ReadInteger(value, "product", 0, 0xFFFF, number)) {
            return false;
        }
        setup.productId = static_cast<std::uint16_t>(number);
        return true;
    }

    // A value that is not a string compares unequal to both words and ends in the same failure, so
    // no separate type check is needed.
    bool ReadOrder(const json& value, SimulatedSensorSetup& setup) {
        if (value == "stream-first") {
            setup.commandInterfaceFirst = false;
        } else if (value == "command-first") {
            setup.commandInterfaceFirst = true;
        } else {
            return Fail("order", "must be \"stream-first\" or \"command-first\"");
        }
        return true;
    }

    bool ReadRegisters(const json& value, SimulatedSensorSetup& setup) {
        if (!value.is_object()) {
            return Fail("registers", "must be an object of address: value");
        }
        // JSON has no hexadecimal numbers and its object keys are always strings, so addresses are
        // parsed from text, and values may be given as text or as a number.
        for (const auto& [key, byte] : value.items()) {
            const std::string name = "registers[\"" + key + "\"]";
            const auto address = ParseNumberText(key);
            if (!address || *address > 0x7F) {
                return Fail(name, "the address must be 0x00 to 0x7F");
            }
            std::int64_t number = 0;
            if (byte.is_string()) {
                const auto parsed = ParseNumberText(byte.get<std::string>());
                if (!parsed || *parsed > 0xFF) {
                    return Fail(name, "the value must be 0x00 to 0xFF");
                }
                number = *parsed;
            } else if (!ReadInteger(byte, name, 0, 0xFF, number)) {
                return false;
            }
            // Both numbers are already limited to 0x7F and 0xFF, so the casts keep them whole.
            // Different spellings of one address, such as "0x35" and "53", reach the same entry,
            // and the one visited later stays.
            setup.registers[static_cast<std::uint8_t>(*address)] =
                static_cast<std::uint8_t>(number);
        }
        return true;
    }

    bool ReadAcceleration(const json& value, SimulatedSensorSetup& setup) {
        std::array<std::int64_t, 3> counts{};
        if (!ReadTriple(value, "acceleration", -kLargestCount, kLargestCount, counts)) {
            return false;
        }
        setup.acceleration = Sample(counts);
        return true;
    }

    // Narrows without a check of its own: callers must pass counts already held to kLargestCount
    // either way, which fits 16 bits.
    static AccelSample Sample(const std::array<std::int64_t, 3>& counts) {
        return {static_cast<std::int16_t>(counts[0]), static_cast<std::int16_t>(counts[1]),
                static_cast<std::int16_t>(counts[2])};
    }

    // [{"at_ms": 0, "acceleration": [x, y, z]}, ...], the times rising from 0.
    bool ReadAccelerationSteps(const json& value, SimulatedSensorSetup& setup) {
        if (!value.is_array() || value.empty()) {
            return Fail("acceleration_steps",
                        "must be a non-empty array of {\"at_ms\", \"acceleration\"} objects");
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string name = "acceleration_steps[" + std::to_string(i) + "]";
            const json& step = value[i];
            // Exactly two members with both names present also means that no unknown key can be
            // there.
            if (!step.is_object() || step.size() != 2 || !step.contains("at_ms") ||
                !step.contains("acceleration")) {
                return Fail(name, "must be an object of \"at_ms\" and \"acceleration\"");
            }
            std::int64_t at = 0;
            std::array<std::int64_t, 3> counts{};
            if (!ReadInteger(step["at_ms"], name + ".at_ms", 0, kLongestTimeMs, at) ||
                !ReadTriple(step["acceleration"], name + ".acceleration", -kLargestCount,
                            kLargestCount, counts)) {
                return false;
            }
            // A first step at 0 leaves no moment at the start without a defined acceleration.
            if (i == 0 && at != 0) {
                return Fail(name + ".at_ms", "the first step must be at 0");
            }
            // Times must rise strictly: 0, 500, 500 fails at the third step. The i > 0 test also
            // guards back(), because the list is still empty at the first step.
            if (i > 0 && std::chrono::milliseconds(at) <= setup.accelerationSteps.back().at) {
                return Fail(name + ".at_ms", "must be later than the step before");
            }
            setup.accelerationSteps.push_back({std::chrono::milliseconds(at), Sample(counts)});
        }
        return true;
    }

    bool ReadAccelerationNoise(const json& value, SimulatedSensorSetup& setup) {
        std::int64_t noise = 0;
        if (!ReadInteger(value, "acceleration_noise", 0, kLargestNoise, noise)) {
            return false;
        }
        setup.accelerationNoise = static_cast<int>(noise);
        return true;
    }

    // Values here are raw unsigned 16-bit report fields, unlike the signed counts of
    // "acceleration".
    bool ReadStream(const json& value, SimulatedSensorSetup& setup) {
        if (!value.is_array() || value.empty()) {
            return Fail("stream", "must be a non-empty array of [x, y, z] triples");
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::array<std::int64_t, 3> raw{};
            if (!ReadTriple(value[i], "stream[" + std::to_string(i) + "]", 0, 0xFFFF, raw)) {
                return false;
            }
            setup.stream.push_back({static_cast<std::uint16_t>(raw[0]),
                                    static_cast<std::uint16_t>(raw[1]),
                                    static_cast<std::uint16_t>(raw[2])});
        }
        return true;
    }

    // The data lines of a report log become the stream, each field + kNeutralCount as the trace
    // program reads it back.
    bool ReadReplay(const json& value, SimulatedSensorSetup& setup) {
        // The type test must stay first, since get<std::string>() throws on a value that is not a
        // string.
        if (!value.is_string() || value.get<std::string>().empty()) {
            return Fail("replay", "must be the name of a report log file");
        }
        const std::string name = value.get<std::string>();
        const std::string quoted = "\"" + name + "\"";
        // The path operator / drops `folder_` when the name is an absolute path, so only relative
        // names start there.
        const report_log::ReportLogReading reading =
            report_log::ReadReportLogFile(folder_ / system::PathFromUtf8(name));
        if (reading.error) {
            return Fail("replay", quoted + " cannot be read (" +
                                      system::DescribeFileError(reading.error) + ")");
        }
        if (reading.NoReports()) {
            return Fail("replay",
                        quoted + " holds no data lines between ---BEGIN--- and ---END---");
        }
        // Reports are taken from the end of the store: with 10 data lines the loop visits its last
        // 10 entries, and a longer log yields at most kReportStoreSize of them.
        const std::size_t count = std::min(reading.dataLines, report_log::kReportStoreSize);
        const auto first = reading.reports->end() - static_cast<std::ptrdiff_t>(count);
        for (auto report = first; report != reading.reports->end(); ++report) {
            setup.stream.push_back({report->x, report->y, report->z});
        }
        return true;
    }

    bool ReadTimes(const json& sensor, SimulatedSensorSetup& setup) {
        std::int64_t number = 0;
        double periodMs = 8;
        if (sensor.contains("stream_period_ms") &&
            !ReadReal(sensor["stream_period_ms"], "stream_period_ms", 1, 10000, periodMs)) {
            return false;
        }
        // A fast clock counts the period off sooner than the host's clock does.
        double clockErrorPpm = 0;
        if (sensor.contains("clock_error_ppm") &&
            !ReadReal(sensor["clock_error_ppm"], "clock_error_ppm", -kLargestClockErrorPpm,
                      kLargestClockErrorPpm, clockErrorPpm)) {
            return false;
        }
        // With the default 8 ms and +10000 ppm this is 8000000 / 1.01, rounded to 7920792 ns; with
        // -10000 ppm it is 8080808 ns. The error limit keeps the divisor between 0.99 and 1.01,
        // and the smallest period of 1 ms keeps the result well above zero.
        setup.streamPeriod =
            std::chrono::nanoseconds(std::llround(periodMs * 1e6 / (1 + clockErrorPpm * 1e-6)));
        if (sensor.contains("plug_ms")) {
            if (!ReadInteger(sensor["plug_ms"], "plug_ms", 0, kLongestTimeMs, number)) {
                return false;
            }
            setup.plugAt = std::chrono::milliseconds(number);
        }
        if (sensor.contains("unplug_ms")) {
            if (!ReadInteger(sensor["unplug_ms"], "unplug_ms", 0, kLongestTimeMs, number)) {
                return false;
            }
            setup.unplugAt = std::chrono::milliseconds(number);
            // Needs plug_ms to have been read already; without that key the comparison uses the
            // setup's default plug time. Equal times are refused too, as the sensor would never be
            // present.
            if (*setup.unplugAt <= setup.plugAt) {
                return Fail("unplug_ms", "must be later than plug_ms");
            }
        }
        return true;
    }

    // One pair of bounds holds for all three numbers, and a problem names the triple, not the
    // element. After a failure `out` may be partly filled.
    bool ReadTriple(const json& value, const std::string& name, std::int64_t lowest,
                    std::int64_t highest, std::array<std::int64_t, 3>& out) {
        if (!value.is_array() || value.size() != 3) {
            return Fail(name, "must be an array of three numbers");
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (!ReadInteger(value[i], name, lowest, highest, out[i])) {
                return false;
            }
        }
        return true;
    }

    bool ReadReal(const json& value, const std::string& name, double lowest, double highest,
                  double& out) {
        if (value.is_number()) {
            // Whole numbers are accepted as well. `out` is written before the range is checked, so
            // callers must not use it after a failure.
            out = value.get<double>();
            if (out >= lowest && out <= highest) {
                return true;
            }
        }
        // A stream prints the bounds briefly, as "1 to 10000", where std::to_string would add six
        // decimals.
        std::ostringstream range;
        range << "must be a number from " << lowest << " to " << highest;
        return Fail(name, range.str());
    }

    // Expects `highest` not to be negative, since it is converted to unsigned for the first
    // comparison. Numbers with a fraction or exponent, even 5.0, are stored as floating point and
    // refused.
    bool ReadInteger(const json& value, const std::string& name, std::int64_t lowest,
                     std::int64_t highest, std::int64_t& out) {
        const std::string range = "must be a whole number from " + std::to_string(lowest) + " to " +
                                  std::to_string(highest);
        // The parser stores non-negative integers as unsigned. Comparing before the cast matters
        // for huge ones: 18446744073709551615 would become -1 and pass a range of -8191 to 8191.
        if (value.is_number_unsigned()) {
            const auto n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(highest)) {
                return Fail(name, range);
            }
            out = static_cast<std::int64_t>(n);
            return out >= lowest || Fail(name, range);
        }
        if (!value.is_number_integer()) {
            return Fail(name, range);
        }
        out = value.get<std::int64_t>();
        return (out >= lowest && out <= highest) || Fail(name, range);
    }

    // "0x35" or "53"; none for anything else.
    static std::optional<std::uint32_t> ParseNumberText(std::string_view text) {
        // The prefix has to be cut off by hand because std::from_chars does not accept "0x" even
        // in base 16.
        int base = 10;
        if (text.starts_with("0x") || text.starts_with("0X")) {
            text.remove_prefix(2);
            base = 16;
        }
        std::uint32_t value = 0;
        const auto* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
        // The whole text must be digits: "12g" stops before the end, a bare "0x" leaves nothing to
        // parse, and a value beyond 32 bits sets an error code. A sign or a leading space is
        // refused as well.
        if (text.empty() || ec != std::errc() || ptr != end) {
            return std::nullopt;
        }
        return value;
    }

    // Always returns false, so a check can report and leave in one statement. With where_
    // "sensors[1]" and key "order" the text starts "sensors[1].order: "; with both empty it is the
    // bare message.
    bool Fail(const std::string& key, const std::string& text) {
        std::string where = where_;
        if (!key.empty()) {
            where += where.empty() ? key : "." + key;
        }
        problem_ = where.empty() ? text : where + ": " + text;
        return false;
    }

    std::filesystem::path folder_;
    // Position of the sensor being read; empty while the document's top level is checked.
    std::string where_;
    std::string problem_;
};

}  // namespace

// Each call needs a fresh reader, because where_ is not reset between documents. `problem` is
// written only on failure, and a success leaves its earlier content in place.
std::optional<SimulationScenario> CheckScenario(const json& root,
                                                const std::filesystem::path& replayFolder,
                                                std::string& problem) {
    ScenarioReader reader(replayFolder);
    SimulationScenario scenario;
    if (!reader.Read(root, scenario)) {
        problem = reader.Problem();
        return std::nullopt;
    }
    return scenario;
}

}  // namespace tarvik::sim
