/*
 * Checks how a JSON scenario becomes a list of sensor setups, and what is said when it is refused.
 * Most tests hand text straight to the parser, with a file name that serves the error messages;
 * the last one goes through a real file to test the size limit. A refusal returns no scenario and
 * fills the caller's error string with the file, the path to the faulty element and the problem,
 * so the expected messages here are part of the behaviour to keep.
 */
#include "sim/simulation_scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sensor/identifiers.h"
#include "tests/support/temp_dir.h"

namespace tarvik::sim {

namespace {

using namespace std::chrono_literals;

TEST(SimulationScenarioTest, EveryKeyIsTakenOver) {
    std::string error;
    // The first sensor sets nearly every key, the second leaves most out to show the defaults, and
    // the other three cover a non-ASCII serial, numeric products and clock errors.
    const auto scenario = ParseSimulationScenario(R"({"sensors": [
        {"serial": "P1", "product": "TRKPRIM", "vendor": 4617, "order": "command-first",
         "registers": {"0x35": "0x06", "2": 252, "0x7F": "17"},
         "acceleration": [1000, -2000, 7000], "stream": [[8192, 8192, 12288], [0, 1, 65535]],
         "stream_period_ms": 10, "plug_ms": 5, "unplug_ms": 5000},
        {"serial": "B", "product": "TRKBAS", "acceleration_noise": 3,
         "acceleration_steps": [{"at_ms": 0, "acceleration": [1, 2, 3]},
                                {"at_ms": 6000, "acceleration": [-4096, 0, 0]}]},
        {"serial": "Müller-😀", "product": 4660},
        {"serial": "F", "product": 1, "clock_error_ppm": 100},
        {"serial": "S", "product": 1, "stream_period_ms": 7.5, "clock_error_ppm": -100}]})",
                                                  "s.json", error);
    ASSERT_TRUE(scenario) << error;
    // The indexing below relies on this count, so a mismatch has to end the test here.
    ASSERT_EQ(scenario->sensors.size(), 5u);

    const SimulatedSensorSetup& full = scenario->sensors[0];
    EXPECT_EQ(full.serial, u"P1");
    EXPECT_EQ(full.productId, PRODUCT_ID_TRKPRIM);
    EXPECT_EQ(full.vendorId, 4617);
    EXPECT_TRUE(full.commandInterfaceFirst);
    // Addresses and values may be hexadecimal or decimal: the key "2" is address 0x02, the number
    // 252 is 0xFC, and the text "17" is decimal 17, not 0x17. The map sorts by address, so the
    // order in the JSON doesn't matter.
    EXPECT_EQ(full.registers,
              (std::map<std::uint8_t, std::uint8_t>{{0x02, 0xFC}, {0x35, 0x06}, {0x7F, 17}}));
    EXPECT_EQ(full.acceleration, (AccelSample{1000, -2000, 7000}));
    EXPECT_EQ(full.stream,
              (std::vector<std::array<std::uint16_t, 3>>{{8192, 8192, 12288}, {0, 1, 65535}}));
    EXPECT_EQ(full.streamPeriod, 10ms);
    EXPECT_EQ(full.plugAt, 5ms);
    EXPECT_EQ(full.unplugAt, 5000ms);

    const SimulatedSensorSetup& plain = scenario->sensors[1];
    EXPECT_EQ(plain.serial, u"B");
    EXPECT_EQ(plain.productId, PRODUCT_ID_TRKBAS);
    EXPECT_FALSE(plain.vendorId) << "the vendor in force when it is listed";
    // The setup keeps the vendor empty when the key is absent; VendorIdOf fills in the default
    // only when asked.
    EXPECT_EQ(VendorIdOf(plain), SENSOR_VENDOR_ID);
    EXPECT_FALSE(plain.commandInterfaceFirst);
    EXPECT_TRUE(plain.registers.empty());
    EXPECT_FALSE(plain.acceleration);
    EXPECT_EQ(plain.accelerationSteps,
              (std::vector<AccelerationStep>{{0ms, {1, 2, 3}}, {6000ms, {-4096, 0, 0}}}));
    EXPECT_EQ(plain.accelerationNoise, 3);
    // The first sensor gives one fixed acceleration, so its list of steps stays empty and its
    // noise is 0.
    EXPECT_TRUE(full.accelerationSteps.empty());
    EXPECT_EQ(full.accelerationNoise, 0);
    EXPECT_TRUE(plain.stream.empty());
    EXPECT_EQ(plain.streamPeriod, 8ms);
    EXPECT_EQ(plain.plugAt, 0ms);
    EXPECT_FALSE(plain.unplugAt);

    // Serials are held in UTF-16, where the emoji takes a surrogate pair: this one is 9 code units
    // long, 7 before the emoji and 2 for it.
    EXPECT_EQ(scenario->sensors[2].serial, u"M\u00FCller-\U0001F600");
    EXPECT_EQ(scenario->sensors[2].productId, 4660);
    // A clock fast by 100 ppm counts 8 ms off in 7.9992 ms of the host's.
    EXPECT_EQ(scenario->sensors[3].streamPeriod, 7999200ns);
    // A clock slow by 100 ppm stretches the period: 7,500,000 ns grow by 750 ns. The fraction in
    // 7.5 ms has to survive the conversion to nanoseconds.
    EXPECT_EQ(scenario->sensors[4].streamPeriod, 7500750ns);
}

// Many cases sit just past a limit, so they fix the limit itself: 65536 for a 16-bit product, 8192
// for an acceleration, 820 for the noise. The two long serials both have 17 UTF-16 units, one with
// 17 letters and the other with 15 letters and an emoji that counts as two.
TEST(SimulationScenarioTest, BadScenariosAreRefusedNamingTheFileAndTheProblem) {
    // Puts the keys under test into a second sensor after a valid first one, so the message must
    // name sensors[1]. The serial "B" is already written before them: a case that adds "serial"
    // therefore tests a duplicate key, not a duplicate serial.
    const auto sensor = [](std::string keys) {
        return R"({"sensors": [{"serial": "A", "product": "TRKPRIM"}, {"serial": "B", )" + keys +
               "}]}";
    };
    // NUL bytes are appended by count because a string literal converted to std::string would end
    // at the first one. Their positions count from 1: the valid text has 15 bytes, so a NUL right
    // after it is byte 16. Duplicate keys are reported even inside the unknown key "x", ahead of
    // the unknown key itself. In the last case the outer object is level 1 and the array of
    // sensors level 2, so the path with six indexes names the array at level 8, which holds the
    // one too deep; the missing closing brackets are not what is reported.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"sensors\": [", "s.json: invalid JSON: "},
        {std::string(R"({"sensors": []})") + std::string(3, '\0'),
         "s.json: invalid JSON: a NUL byte at byte 16"},
        {std::string(R"({"sensors": []})") + std::string(1, '\0') + "more",
         "s.json: invalid JSON: a NUL byte at byte 16"},
        {std::string(1, '\0') + R"({"sensors": []})", "s.json: invalid JSON: a NUL byte at byte 1"},
        {"[]", "s.json: the scenario must be a JSON object"},
        {"{}", "s.json: the key \"sensors\" is missing"},
        {R"({"sensors": [], "extra": 1})", "s.json: unknown key \"extra\""},
        {R"({"sensors": {}})", "s.json: sensors: must be an array"},
        {R"({"sensors": [{"product": "TRKPRIM"}]})",
         "s.json: sensors[0]: the key \"serial\" is missing"},
        {R"({"sensors": [{"serial": "A"}]})", "s.json: sensors[0]: the key \"product\" is missing"},
        {sensor(R"("product": "TRKPRIM", "colour": "red")"),
         "s.json: sensors[1]: unknown key \"colour\""},
        {sensor(R"("product": "TRKFOO")"), "s.json: sensors[1].product: unknown model \"TRKFOO\""},
        {sensor(R"("product": 65536)"),
         "s.json: sensors[1].product: must be a whole number from 0 to 65535"},
        {sensor(R"("product": 1.5)"),
         "s.json: sensors[1].product: must be a whole number from 0 to 65535"},
        {sensor(R"("product": 1, "vendor": -1)"),
         "s.json: sensors[1].vendor: must be a whole number from 0 to 65535"},
        {R"({"sensors": [{"serial": "ABCDEFGHIJKLMNOPQ", "product": 1}]})",
         "s.json: sensors[0].serial: is longer than 16 UTF-16 code units"},
        {R"({"sensors": [{"serial": "ABCDEFGHIJKLMNO😀", "product": 1}]})",
         "s.json: sensors[0].serial: is longer than 16 UTF-16 code units"},
        {R"({"sensors": [{"serial": 7, "product": 1}]})",
         "s.json: sensors[0].serial: must be a text"},
        {sensor(R"("product": 1, "order": "sideways")"),
         "s.json: sensors[1].order: must be \"stream-first\" or \"command-first\""},
        {sensor(R"("product": 1, "registers": {"0x80": 1})"),
         "s.json: sensors[1].registers[\"0x80\"]: the address must be 0x00 to 0x7F"},
        {sensor(R"("product": 1, "registers": {"x35": 1})"),
         "s.json: sensors[1].registers[\"x35\"]: the address must be 0x00 to 0x7F"},
        {sensor(R"("product": 1, "registers": {"0x35": "0x100"})"),
         "s.json: sensors[1].registers[\"0x35\"]: the value must be 0x00 to 0xFF"},
        {sensor(R"("product": 1, "registers": {"0x35": 256})"),
         "s.json: sensors[1].registers[\"0x35\"]: must be a whole number from 0 to 255"},
        {sensor(R"("product": 1, "acceleration": [8192, 0, 0])"),
         "s.json: sensors[1].acceleration: must be a whole number from -8191 to 8191"},
        {sensor(R"("product": 1, "acceleration": [1, 2])"),
         "s.json: sensors[1].acceleration: must be an array of three numbers"},
        {sensor(R"("product": 1, "stream": [])"),
         "s.json: sensors[1].stream: must be a non-empty array of [x, y, z] triples"},
        {sensor(R"("product": 1, "stream": [[0, 0, 0], [0, 0, 65536]])"),
         "s.json: sensors[1].stream[1]: must be a whole number from 0 to 65535"},
        {sensor(R"("product": 1, "acceleration_steps": [])"),
         "s.json: sensors[1].acceleration_steps: must be a non-empty array of {\"at_ms\", "
         "\"acceleration\"} objects"},
        {sensor(R"("product": 1, "acceleration_steps": [{"at_ms": 5, "acceleration": [0, 0, 1]}])"),
         "s.json: sensors[1].acceleration_steps[0].at_ms: the first step must be at 0"},
        {sensor(R"("product": 1, "acceleration_steps": [{"at_ms": 0, "acceleration": [0, 0, 1]},
            {"at_ms": 0, "acceleration": [0, 0, 1]}])"),
         "s.json: sensors[1].acceleration_steps[1].at_ms: must be later than the step before"},
        {sensor(R"("product": 1, "acceleration_steps": [{"at_ms": 0}])"),
         "s.json: sensors[1].acceleration_steps[0]: must be an object of \"at_ms\" and "
         "\"acceleration\""},
        {sensor(
             R"("product": 1, "acceleration_steps": [{"at_ms": 0, "acceleration": [0, 9000, 1]}])"),
         "s.json: sensors[1].acceleration_steps[0].acceleration: must be a whole number from -8191 "
         "to 8191"},
        {sensor(R"("product": 1, "acceleration": [0, 0, 1],
            "acceleration_steps": [{"at_ms": 0, "acceleration": [0, 0, 1]}])"),
         "s.json: sensors[1]: takes \"acceleration_steps\" or \"acceleration\", not both"},
        {sensor(R"("product": 1, "acceleration_noise": 5)"),
         "s.json: sensors[1].acceleration_noise: needs \"acceleration\" or \"acceleration_steps\""},
        {sensor(R"("product": 1, "acceleration": [0, 0, 1], "acceleration_noise": 820)"),
         "s.json: sensors[1].acceleration_noise: must be a whole number from 0 to 819"},
        {sensor(R"("product": 1, "stream_period_ms": 0.5)"),
         "s.json: sensors[1].stream_period_ms: must be a number from 1 to 10000"},
        {sensor(R"("product": 1, "stream_period_ms": "8")"),
         "s.json: sensors[1].stream_period_ms: must be a number from 1 to 10000"},
        {sensor(R"("product": 1, "clock_error_ppm": 20000)"),
         "s.json: sensors[1].clock_error_ppm: must be a number from -10000 to 10000"},
        {sensor(R"("product": 1, "plug_ms": -5)"),
         "s.json: sensors[1].plug_ms: must be a whole number from 0 to 86400000"},
        {sensor(R"("product": 1, "plug_ms": 200, "unplug_ms": 100)"),
         "s.json: sensors[1].unplug_ms: must be later than plug_ms"},
        {R"({"sensors": [{"serial": "", "product": 1}]})", "s.json: sensors[0].serial: is empty"},
        {R"({"sensors": [{"serial": "A\u0000B", "product": 1}]})",
         "s.json: sensors[0].serial: contains U+0000"},
        {sensor(R"("product": 1, "serial": "A")"), "s.json: sensors[1]: duplicate key \"serial\""},
        {R"({"sensors": [{"serial": "A", "product": 1}, {"serial": "A", "product": 2}]})",
         "s.json: sensors[1].serial: \"A\" is already the serial of sensors[0]"},
        {R"({"sensors": [], "sensors": []})", "s.json: duplicate key \"sensors\""},
        {sensor(R"("product": 1, "registers": {"0x35": 1, "0x35": 2})"),
         "s.json: sensors[1].registers: duplicate key \"0x35\""},
        {R"({"sensors": [], "x": [0, [], {"k": 1, "k": 2}]})", "s.json: x[2]: duplicate key \"k\""},
        {R"({"sensors": )" + std::string(8, '['),
         "s.json: sensors[0][0][0][0][0][0]: nests deeper than 8 levels"},
    };
    for (const auto& [json, message] : cases) {
        // A fresh string for each case keeps the message of an earlier one from passing for this
        // one.
        std::string error;
        EXPECT_FALSE(ParseSimulationScenario(json, "s.json", error)) << json;
        // Only the start is compared, because after "invalid JSON: " the first case leaves the
        // parser's own wording open.
        EXPECT_TRUE(error.starts_with(message)) << json << "\n  gave: " << error;
    }
}

TEST(SimulationScenarioTest, AsManySensorsAsTheProgramsListAreTheMost) {
    const auto scenarioOf = [](int count) {
        std::string json = R"({"sensors": [)";
        for (int i = 0; i < count; ++i) {
            // The serials S0, S1 and so on must differ, since a repeated serial is refused for its
            // own reason and would hide the limit. The std::string around the choice of separator
            // makes the + join strings instead of adding two pointers.
            json += std::string(i > 0 ? ", " : "") + R"({"product": 1, "serial": "S)" +
                    std::to_string(i) + "\"}";
        }
        return json + "]}";
    };
    std::string error;
    const auto full = ParseSimulationScenario(scenarioOf(32), "s.json", error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->sensors.size(), 32u);
    // One sensor more than the 32 accepted above is refused, and the message gives the number
    // found as well as the limit.
    EXPECT_FALSE(ParseSimulationScenario(scenarioOf(33), "s.json", error));
    EXPECT_EQ(error, "s.json: sensors: holds 33 sensors; the programs show at most 32");
}

TEST(SimulationScenarioTest, QuotedTextShowsInvisibleCharactersAndMalformedUtf8AsEscapes) {
    const struct {
        std::string json;
        std::string fileName;
        std::string fragment;
    } cases[] = {
        {R"({"sensors": [], "Müller-😀": 1})", "s.json", "s.json: unknown key \"Müller-😀\""},
        {R"({"sensors": [], "k\u001b[2J\u007f": 1})", "s.json",
         R"(s.json: unknown key "k\x1B[2J\x7F")"},
        {R"({"sensors": [], "\u0085\u202e\u2028": 1})", "s.json",
         R"(s.json: unknown key "\u0085\u202E\u2028")"},
        {"{}", "a\nb.json", R"(a\x0Ab.json: the key "sensors" is missing)"},
        {"{}",
         "a\xFF\xC0\xAF\xED\xA0\x80"
         "b.json",
         R"(a\xFF\xC0\xAF\xED\xA0\x80b.json: the key "sensors" is missing)"},
        {"{\"sensors\": [], \"a\xFF\": 1}", "s.json",
         R"(ill-formed UTF-8 byte; last read: '"a\xFF')"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSimulationScenario(c.json, c.fileName, error)) << c.json;
        // The last fragment lies in the middle of a JSON parser message, so the search isn't tied
        // to the start.
        EXPECT_THAT(error, ::testing::HasSubstr(c.fragment));
    }
}

TEST(SimulationScenarioTest, FilesLargerThanTheLimitAreRefused) {
    const testing::TempDir folder;
    const std::string scenario = R"({"sensors": [{"serial": "F", "product": "TRKBAS"}]})";
    const std::string path = (folder / "large.json").string();
    // The sizes are the limit itself, one byte more, and 3 GiB. The last is 3,221,225,472 bytes,
    // more than a signed 32-bit integer holds, so a size narrowed to one would turn negative and
    // slip under the limit.
    const struct {
        std::uint64_t size;  // the scenario, then spaces; beyond 4 MiB the file is sparse
        bool accepted;
    } cases[] = {
        {kLargestScenarioFileBytes, true},
        {kLargestScenarioFileBytes + 1, false},
        {3ULL << 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        {
            // The inner block closes the stream before the file is resized and read; otherwise
            // buffered bytes could still be unwritten. Spaces are valid JSON after the object, so
            // the file at the limit still parses. At most one byte more than the limit is really
            // written, which keeps the 3 GiB case quick.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << scenario
                << std::string(std::min<std::uint64_t>(c.size, kLargestScenarioFileBytes + 1) -
                                   scenario.size(),
                               ' ');
        }
        std::error_code resized;
        // For the first two cases the file already has this size. The third grows to 3 GiB with
        // zero bytes, which would be refused as NUL bytes if the size were not checked first.
        std::filesystem::resize_file(path, c.size, resized);
        ASSERT_FALSE(resized) << resized.message();
        std::string error;
        EXPECT_EQ(LoadSimulationScenario(path, error).has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_EQ(error, path + ": is larger than 4 MiB");
        }
    }
}

}  // namespace
}  // namespace tarvik::sim
