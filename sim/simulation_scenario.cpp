/*
 * Turns the JSON text of a scenario into sensor setups, or into a message about the first problem.
 * Loading checks the file's type and size and reads it; parsing then runs a structure check inside
 * the JSON parser, since repeated keys and deep nesting would not show in the finished tree, and a
 * reader walks that tree. The reader remembers where it is, so that a message names the sensor and
 * key at fault. Messages are escaped before they leave, because they quote the file name and its
 * content. A built-in scenario needs no file.
 */
#include "sim/simulation_scenario.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "platform/unique_fd.h"
#include "report_log/report_log_reader.h"
#include "sensor/discovery.h"
#include "sensor/protocol.h"
#include "sensor/utf8_text.h"

namespace tarvik::sim {

namespace {

using nlohmann::json;

// Keeps acceleration counts within what int16_t and the sensor's 14-bit field hold.
constexpr int kLargestCount = 8191;
constexpr std::int64_t kLongestTimeMs = 24LL * 60 * 60 * 1000;  // one day
constexpr std::size_t kLargestSensorCount = std::tuple_size_v<SensorList>;
// A scenario nests five levels deep at most (a stream triple); deeper text would only cost memory.
constexpr std::size_t kDeepestNesting = 8;

// Characters that would steer a terminal rather than show: C0 and C1 controls, DEL, the line
// and paragraph separators and the bidirectional overrides.
bool IsControlCharacter(char32_t c) {
    // Line feed and tab fall under the first range, so an escaped message stays on one line.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Bytes the UTF-8 sequence led by `lead` takes, were it well formed.
std::size_t Utf8SequenceLength(unsigned char lead) {
    // Judges by the lead byte alone: 0xE2 gives 3, and a stray continuation byte such as 0x80
    // gives 1. The tests must run from the highest bound down. Whether the sequence is well formed
    // is left to Utf8ToUtf16 in Printable.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// `text` with every byte of a control character or of malformed UTF-8 written as \xNN, so that
// a message quoting outside input reads well and cannot steer the terminal.
std::string Printable(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // At the end of the text substr gives a shorter piece, so a sequence cut off there fails
        // the conversion and is escaped.
        const std::string_view sequence =
            text.substr(pos, Utf8SequenceLength(static_cast<unsigned char>(text[pos])));
        const auto character = Utf8ToUtf16(sequence);
        // The first UTF-16 unit decides: every character escaped lies in the BMP.
        if (character && !IsControlCharacter(character->front())) {
            out += sequence;
            pos += sequence.size();
            continue;
        }
        // A control character is escaped whole, so U+202E becomes \xE2\x80\xAE. After malformed
        // input only one byte is consumed, and the next round tries again from the byte behind it,
        // so sound text after a bad byte is kept.
        const std::size_t length = character ? sequence.size() : 1;
        for (const char byte : text.substr(pos, length)) {
            constexpr char kDigits[] = "0123456789ABCDEF";
            const auto value = static_cast<unsigned char>(byte);
            out += "\\x";
            out += kDigits[value >> 4];
            out += kDigits[value & 0x0F];
        }
        pos += length;
    }
    return out;
}

// Text where and what, for a problem the JSON parser's callback finds.
struct StructureProblem {
    std::string text;
};

// Watches the parse for what the document tree would hide: a key given twice (the tree keeps
// only the last) and nesting no scenario needs. Throws StructureProblem at the first.
class StructureCheck {
  public:
    // The parser calls this for each event in document order, and `open_` follows as a stack: a
    // start pushes, an end pops. The result is always true because the check wants nothing left
    // out of the tree; problems leave by exception.
    bool operator()(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                Open(event == json::parse_event_t::object_start);
                break;
            case json::parse_event_t::key:
                TakeKey(parsed.get<std::string>());
                break;
            case json::parse_event_t::value:
                // Scalars in an array are counted so that a later container gets its right index:
                // in [1, {}] the object is named "[1]". Containers count themselves in NextName.
                if (!open_.empty() && !open_.back().isObject) {
                    ++open_.back().items;
                }
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                open_.pop_back();
                break;
        }
        return true;
    }

  private:
    // One object or array that is still being parsed. `keys` and `lastKey` serve objects, `items`
    // serves arrays.
    struct Container {
        bool isObject = false;
        std::string name;  // as a path shows it: "sensors", ".registers", "[3]"
        std::set<std::string> keys;
        std::string lastKey;
        std::size_t items = 0;
    };

    void Open(bool isObject) {
        // Tested before the push, so eight levels may be open and the ninth is refused.
        if (open_.size() == kDeepestNesting) {
            Throw("nests deeper than " + std::to_string(kDeepestNesting) + " levels");
        }
        Container opened;
        opened.isObject = isObject;
        // The name must be taken before the push, while `open_.back()` is still the parent. The
        // outermost container has none.
        opened.name = open_.empty() ? "" : NextName();
        open_.push_back(std::move(opened));
    }

    void TakeKey(const std::string& key) {
        Container& object = open_.back();
        // An object keeps its own set, so the same key in two sensors is no duplicate.
        if (!object.keys.insert(key).second) {
            Throw("duplicate key \"" + key + "\"");
        }
        object.lastKey = key;
    }

    // The name of the container's next value.
    std::string NextName() {
        Container& parent = open_.back();
        if (!parent.isObject) {
            return "[" + std::to_string(parent.items++) + "]";
        }
        // With one container open the parent is the root, whose keys take no leading dot:
        // "sensors", then "[0]", then ".registers".
        return open_.size() == 1 ? parent.lastKey : "." + parent.lastKey;
    }

    [[noreturn]] void Throw(const std::string& text) const {
        // The joined names read like "sensors[0].registers: duplicate key ..."; a problem in the
        // root has no place and stands alone. The exception passes through the parser to
        // ParseSimulationScenario.
        std::string where;
        for (const Container& container : open_) {
            where += container.name;
        }
        throw StructureProblem{where.empty() ? text : where + ": " + text};
    }

    std::vector<Container> open_;
};

// Reads one scenario; every check stops at the first problem and leaves its text in `problem_`.
class ScenarioReader {
  public:
    // Relative replay paths are taken from `folder`.
    explicit ScenarioReader(std::filesystem::path folder) : folder_(std::move(folder)) {}

    bool Read(const json& root, SimulationScenario& scenario) {
        if (!root.is_object()) {
            return Fail("", "the scenario must be a JSON object");
        }
        for (const auto& [key, value] : root.items()) {
            // Unknown keys are refused here and in ReadSensor, so a misspelt optional key is
            // reported rather than ignored.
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
            // Fail puts this in front of its messages, so it must be set before the sensor is
            // read.
            where_ = "sensors[" + std::to_string(i) + "]";
            SimulatedSensorSetup setup;
            // The setup is compared with the sensors read so far and added after that, or it would
            // match itself. After a failure `scenario` holds the earlier sensors, and the caller
            // drops it.
            if (!ReadSensor((*sensors)[i], setup) || !IsSerialNew(setup, scenario)) {
                return false;
            }
            scenario.sensors.push_back(std::move(setup));
        }
        return true;
    }

    const std::string& Problem() const { return problem_; }

  private:
    bool ReadSensor(const json& sensor, SimulatedSensorSetup& setup) {
        static const std::set<std::string> kKeys{
            "serial", "product", "vendor",           "order",   "registers", "acceleration",
            "stream", "replay",  "stream_period_ms", "plug_ms", "unplug_ms"};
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
        // Both keys append to the same `setup.stream`.
        if (sensor.contains("stream") && sensor.contains("replay")) {
            return Fail("", "takes \"stream\" or \"replay\", not both");
        }
        if (!ReadSerial(sensor["serial"], setup) || !ReadProduct(sensor["product"], setup)) {
            return false;
        }
        if (sensor.contains("vendor")) {
            std::int64_t vendor = 0;
            if (!ReadInteger(sensor["vendor"], "vendor", 0, 0xFFFF, vendor)) {
                return false;
            }
            setup.vendorId = static_cast<std::uint16_t>(vendor);
        }
        // An absent key passes its test and keeps the setup's default. The chain stops at the
        // first reader that fails, so `problem_` is not overwritten by a later one.
        return (!sensor.contains("order") || ReadOrder(sensor["order"], setup)) &&
               (!sensor.contains("registers") || ReadRegisters(sensor["registers"], setup)) &&
               (!sensor.contains("acceleration") ||
                ReadAcceleration(sensor["acceleration"], setup)) &&
               (!sensor.contains("stream") || ReadStream(sensor["stream"], setup)) &&
               (!sensor.contains("replay") || ReadReplay(sensor["replay"], setup)) &&
               ReadTimes(sensor, setup);
    }

    bool ReadSerial(const json& value, SimulatedSensorSetup& setup) {
        if (!value.is_string()) {
            return Fail("serial", "must be a text");
        }
        auto serial = Utf8ToUtf16(value.get<std::string>());
        if (!serial) {
            return Fail("serial", "is not valid UTF-8");
        }
        if (serial->empty()) {
            return Fail("serial", "is empty");
        }
        if (serial->find(u'\0') != std::u16string::npos) {
            return Fail("serial", "contains U+0000");
        }
        // Counted in UTF-16 units, so a character outside the BMP takes two of the 16.
        if (serial->size() > kMaxSerialLength) {
            return Fail("serial", "is longer than 16 UTF-16 code units");
        }
        setup.serial = std::move(*serial);
        return true;
    }

    // Sensors are picked by serial, so two with one serial could not both be reached.
    bool IsSerialNew(const SimulatedSensorSetup& setup, const SimulationScenario& scenario) {
        for (std::size_t i = 0; i < scenario.sensors.size(); ++i) {
            if (scenario.sensors[i].serial == setup.serial) {
                // The text names both sensors, as in sensors[2].serial: "A" is already the serial
                // of sensors[0].
                return Fail("serial", "\"" + Utf16ToUtf8(setup.serial) +
                                          "\" is already the serial of sensors[" +
                                          std::to_string(i) + "]");
            }
        }
        return true;
    }

    bool ReadProduct(const json& value, SimulatedSensorSetup& setup) {
        if (value.is_string()) {
            const auto model = value.get<std::string>();
            if (model == "TRKPRIM") {
                setup.productId = PRODUCT_ID_TRKPRIM;
            } else if (model == "TRKBAS") {
                setup.productId = PRODUCT_ID_TRKBAS;
            } else {
                return Fail("product", "unknown model \"" + model + "\"");
            }
            return true;
        }
        // A number may be any 16-bit product, also one that matches neither model.
        std::int64_t number = 0;
        if (!ReadInteger(value, "product", 0, 0xFFFF, number)) {
            return false;
        }
        setup.productId = static_cast<std::uint16_t>(number);
        return true;
    }

    bool ReadOrder(const json& value, SimulatedSensorSetup& setup) {
        // A value of another type compares unequal to both texts and ends in the same message.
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
        for (const auto& [key, byte] : value.items()) {
            const std::string name = "registers[\"" + key + "\"]";
            // JSON keys are texts, so the address comes as "0x35" or "53", which are the same
            // register. The value may be such a text or a plain number.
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
        setup.acceleration =
            AccelSample{static_cast<std::int16_t>(counts[0]), static_cast<std::int16_t>(counts[1]),
                        static_cast<std::int16_t>(counts[2])};
        return true;
    }

    bool ReadStream(const json& value, SimulatedSensorSetup& setup) {
        if (!value.is_array() || value.empty()) {
            return Fail("stream", "must be a non-empty array of [x, y, z] triples");
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::array<std::int64_t, 3> raw{};
            // The bounds match the uint16_t casts below; a problem names the triple, as in
            // "stream[2]".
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
        if (!value.is_string() || value.get<std::string>().empty()) {
            return Fail("replay", "must be the name of a report log file");
        }
        const std::string name = value.get<std::string>();
        const std::string quoted = "\"" + name + "\"";
        // The path operator drops the folder when `name` is absolute.
        const trace::ReportLogReading reading = trace::ReadReportLogFile(folder_ / name);
        if (reading.error) {
            return Fail("replay", quoted + " cannot be read (" + reading.error.message() + ")");
        }
        if (reading.NoReports()) {
            return Fail("replay",
                        quoted + " holds no data lines between ---BEGIN--- and ---END---");
        }
        // The reports are taken from the back of the store. Three data lines mean the last three
        // entries; a log longer than the store gives a full store.
        const std::size_t count = std::min(reading.dataLines, trace::kReportStoreSize);
        const auto first = reading.reports->end() - static_cast<std::ptrdiff_t>(count);
        for (auto report = first; report != reading.reports->end(); ++report) {
            setup.stream.push_back({report->x, report->y, report->z});
        }
        return true;
    }

    bool ReadTimes(const json& sensor, SimulatedSensorSetup& setup) {
        std::int64_t number = 0;
        if (sensor.contains("stream_period_ms")) {
            if (!ReadInteger(sensor["stream_period_ms"], "stream_period_ms", 1, 10000, number)) {
                return false;
            }
            setup.streamPeriod = std::chrono::milliseconds(number);
        }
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
            // Compared with the plug time read just above, or its default, so the keys have to be
            // read in this order. Equal times are refused: plug 500 and unplug 500 fail, 501
            // passes.
            if (*setup.unplugAt <= setup.plugAt) {
                return Fail("unplug_ms", "must be later than plug_ms");
            }
        }
        return true;
    }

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

    bool ReadInteger(const json& value, const std::string& name, std::int64_t lowest,
                     std::int64_t highest, std::int64_t& out) {
        const std::string range = "must be a whole number from " + std::to_string(lowest) + " to " +
                                  std::to_string(highest);
        // The parser stores whole numbers without a minus sign as unsigned. They are compared
        // before the cast, because a value above the int64_t range would turn negative. The cast
        // of `highest` needs it to be 0 or more, as it is for the callers here.
        if (value.is_number_unsigned()) {
            const auto n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(highest)) {
                return Fail(name, range);
            }
            out = static_cast<std::int64_t>(n);
            return out >= lowest || Fail(name, range);
        }
        // Fractions and exponents are floating point to the parser, so 5.0 is refused like a text.
        if (!value.is_number_integer()) {
            return Fail(name, range);
        }
        out = value.get<std::int64_t>();
        return (out >= lowest && out <= highest) || Fail(name, range);
    }

    // "0x35" or "53"; none for anything else.
    static std::optional<std::uint32_t> ParseNumberText(std::string_view text) {
        int base = 10;
        if (text.starts_with("0x") || text.starts_with("0X")) {
            text.remove_prefix(2);
            base = 16;
        }
        std::uint32_t value = 0;
        const auto* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
        // The whole text must be a number: "0x" is empty after its prefix, "53x" leaves a rest,
        // and a minus sign or a value beyond 32 bits makes from_chars fail. A leading 0 does not
        // mean octal, so "010" is 10.
        if (text.empty() || ec != std::errc() || ptr != end) {
            return std::nullopt;
        }
        return value;
    }

    bool Fail(const std::string& key, const std::string& text) {
        // Returns false so that a reader can end with `return Fail(...)`. With `where_` at
        // "sensors[0]" and key "order" the text starts "sensors[0].order: "; before the first
        // sensor `where_` is empty and the key stands alone.
        std::string where = where_;
        if (!key.empty()) {
            where += where.empty() ? key : "." + key;
        }
        problem_ = where.empty() ? text : where + ": " + text;
        return false;
    }

    std::filesystem::path folder_;
    std::string where_;
    std::string problem_;
};

// Up to `limit` + 1 bytes of the file, so that the caller sees when it is too large.
std::optional<std::string> ReadAtMost(int fd, std::size_t limit) {
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= limit) {
        // Inside the loop the room left is at least 1, so a count of 0 can only mean the end of
        // the file. The extra byte beyond `limit` is the sign that the file is too large.
        const ssize_t count = ::read(fd, chunk, std::min(sizeof chunk, limit + 1 - text.size()));
        // A signal interrupted the read before it brought any data, so it is repeated.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(count));
    }
    return text;
}

// Leaves out acceleration, steps and stream, so the simulated sensor moves by itself unless
// `registers` covers a data register.
SimulatedSensorSetup LivelySensor(std::u16string serial, std::uint16_t product,
                                  std::map<std::uint8_t, std::uint8_t> registers) {
    SimulatedSensorSetup setup;
    setup.serial = std::move(serial);
    setup.productId = product;
    setup.registers = std::move(registers);
    return setup;
}

}  // namespace

SimulationScenario DefaultSimulationScenario() {
    // Settings registers as a sensor leaves them after its own start: 2 G and a middle
    // bandwidth, so that the traces use the screen well.
    const std::map<std::uint8_t, std::uint8_t> prim{{kRegisterPrimRange, 0x04},
                                                    {kRegisterPrimBandwidth, 0x30}};
    // The range sits in other bits than on the TRKPRIM: SelectedRangeInG takes (0x02 >> 3) & 3 = 0
    // here and (0x04 >> 1) & 7 = 2 there.
    const std::map<std::uint8_t, std::uint8_t> bas{{kRegisterBasSettings, 0x02}};
    SimulationScenario scenario;
    scenario.sensors.push_back(LivelySensor(u"TP-0001", PRODUCT_ID_TRKPRIM, prim));
    scenario.sensors.push_back(LivelySensor(u"TP-0002", PRODUCT_ID_TRKPRIM, prim));
    scenario.sensors.push_back(LivelySensor(u"TB-0001", PRODUCT_ID_TRKBAS, bas));
    return scenario;
}

std::optional<SimulationScenario> ParseSimulationScenario(std::string_view text,
                                                          std::string_view fileName,
                                                          std::string& error) {
    const std::string prefix = std::string(fileName) + ": ";
    json root;
    try {
        // The callback refers to this one object instead of holding a copy, because the parser may
        // copy its callback while the check keeps the stack of open containers.
        StructureCheck check;
        root = json::parse(text.begin(), text.end(),
                           [&check](int, json::parse_event_t event, json& parsed) {
                               return check(event, parsed);
                           });
    } catch (const json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string what = e.what();
        // The tag is cut at the first "] " and just when the text starts with "[", so a message in
        // another form is kept whole.
        if (const auto close = what.find("] "); what.starts_with("[") && close != what.npos) {
            what.erase(0, close + 2);
        }
        error = Printable(prefix + "invalid JSON: " + what);
        return std::nullopt;
    } catch (const StructureProblem& problem) {
        error = Printable(prefix + problem.text);
        return std::nullopt;
    }
    // A file name without a folder gives an empty path, so replay names are then relative to the
    // working directory.
    ScenarioReader reader(std::filesystem::path(fileName).parent_path());
    SimulationScenario scenario;
    if (!reader.Read(root, scenario)) {
        error = Printable(prefix + reader.Problem());
        return std::nullopt;
    }
    return scenario;
}

std::optional<SimulationScenario> LoadSimulationScenario(const std::string& path,
                                                         std::string& error) {
    const auto fail = [&](const std::string& problem) {
        error = Printable(path + ": " + problem);
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; the type is checked on the
    // open file so that the path cannot change in between.
    const platform::UniqueFd file(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        return fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    // Opening a folder for reading succeeds, so it has to be told apart here.
    if (S_ISDIR(status.st_mode)) {
        return fail("is a folder, not a scenario file");
    }
    if (!S_ISREG(status.st_mode)) {
        return fail("is not a regular file");
    }
    const std::string tooLarge =
        "is larger than " + std::to_string(kLargestScenarioFileBytes / (1024 * 1024)) + " MiB";
    // Spares reading a file whose size already rules it out. The limit itself is allowed.
    if (static_cast<std::uint64_t>(status.st_size) > kLargestScenarioFileBytes) {
        return fail(tooLarge);
    }
    // The size may change while reading, and some files tell none.
    const auto text = ReadAtMost(file.Get(), kLargestScenarioFileBytes);
    if (!text) {
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (text->size() > kLargestScenarioFileBytes) {
        return fail(tooLarge);
    }
    // The path also serves as the file name, which sets the prefix of messages and the folder for
    // replay logs.
    return ParseSimulationScenario(*text, path, error);
}

}  // namespace tarvik::sim
