#include "sim/simulation_scenario.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sensor/identifiers.h"
#include "tests/support/temp_dir.h"

namespace tarvik::sim {

namespace {

using namespace std::chrono_literals;

TEST(SimulationScenarioTest, EveryKeyIsTakenOver) {
    std::string error;
    const auto scenario = ParseSimulationScenario(R"({"sensors": [
        {"serial": "P1", "product": "TRKPRIM", "vendor": 4617, "order": "command-first",
         "registers": {"0x35": "0x06", "2": 252, "0x7F": "17"},
         "acceleration": [1000, -2000, 7000], "stream": [[8192, 8192, 12288], [0, 1, 65535]],
         "stream_period_ms": 10, "plug_ms": 5, "unplug_ms": 5000},
        {"serial": "", "product": "TRKBAS"},
        {"serial": "Müller-😀", "product": 4660}]})",
                                                  "s.json", error);
    ASSERT_TRUE(scenario) << error;
    ASSERT_EQ(scenario->sensors.size(), 3u);

    const SimulatedSensorSetup& full = scenario->sensors[0];
    EXPECT_EQ(full.serial, u"P1");
    EXPECT_EQ(full.productId, PRODUCT_ID_TRKPRIM);
    EXPECT_EQ(full.vendorId, 4617);
    EXPECT_TRUE(full.commandInterfaceFirst);
    EXPECT_EQ(full.registers,
              (std::map<std::uint8_t, std::uint8_t>{{0x02, 0xFC}, {0x35, 0x06}, {0x7F, 17}}));
    EXPECT_EQ(full.acceleration, (AccelSample{1000, -2000, 7000}));
    EXPECT_EQ(full.stream,
              (std::vector<std::array<std::uint16_t, 3>>{{8192, 8192, 12288}, {0, 1, 65535}}));
    EXPECT_EQ(full.streamPeriod, 10ms);
    EXPECT_EQ(full.plugAt, 5ms);
    EXPECT_EQ(full.unplugAt, 5000ms);

    const SimulatedSensorSetup& plain = scenario->sensors[1];
    EXPECT_EQ(plain.serial, u"");
    EXPECT_EQ(plain.productId, PRODUCT_ID_TRKBAS);
    EXPECT_EQ(plain.vendorId, SENSOR_VENDOR_ID);
    EXPECT_FALSE(plain.commandInterfaceFirst);
    EXPECT_TRUE(plain.registers.empty());
    EXPECT_FALSE(plain.acceleration);
    EXPECT_TRUE(plain.stream.empty());
    EXPECT_EQ(plain.streamPeriod, 8ms);
    EXPECT_EQ(plain.plugAt, 0ms);
    EXPECT_FALSE(plain.unplugAt);

    EXPECT_EQ(scenario->sensors[2].serial, u"M\u00FCller-\U0001F600");
    EXPECT_EQ(scenario->sensors[2].productId, 4660);
}

TEST(SimulationScenarioTest, BadScenariosAreRefusedNamingTheFileAndTheProblem) {
    const auto sensor = [](std::string keys) {
        return R"({"sensors": [{"serial": "A", "product": "TRKPRIM"}, {"serial": "B", )" + keys +
               "}]}";
    };
    const std::pair<std::string, std::string> cases[] = {
        {"{\"sensors\": [", "s.json: invalid JSON: "},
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
        {sensor(R"("product": 1, "stream_period_ms": 0)"),
         "s.json: sensors[1].stream_period_ms: must be a whole number from 1 to 10000"},
        {sensor(R"("product": 1, "plug_ms": -5)"),
         "s.json: sensors[1].plug_ms: must be a whole number from 0 to 86400000"},
        {sensor(R"("product": 1, "plug_ms": 200, "unplug_ms": 100)"),
         "s.json: sensors[1].unplug_ms: must be later than plug_ms"},
    };
    for (const auto& [json, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseSimulationScenario(json, "s.json", error)) << json;
        EXPECT_TRUE(error.starts_with(message)) << json << "\n  gave: " << error;
    }
}

TEST(SimulationScenarioTest, FilesThatCannotBeReadAreRefusedByName) {
    const testing::TempDir folder;
    const std::string missing = (folder / "missing.json").string();
    const std::string good = (folder / "good.json").string();
    std::ofstream(good) << R"({"sensors": [{"serial": "F", "product": "TRKBAS"}]})";

    std::string error;
    EXPECT_FALSE(LoadSimulationScenario(missing, error));
    EXPECT_EQ(error, missing + ": cannot be opened (No such file or directory)");
    EXPECT_FALSE(LoadSimulationScenario(folder.Path().string(), error));
    EXPECT_EQ(error, folder.Path().string() + ": is a folder, not a scenario file");
    const auto loaded = LoadSimulationScenario(good, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->sensors.at(0).serial, u"F");
}

}  // namespace
}  // namespace tarvik::sim
