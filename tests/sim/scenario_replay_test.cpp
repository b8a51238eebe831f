/*
 * Writes report logs and a scenario that names one of them into a temporary folder, then loads the
 * scenario through LoadSimulationScenario. A good log becomes the sensor's stream, which is
 * checked both in the parsed scenario and as reports read from a SimulatedBus. A log that yields
 * no reports must fail the load with a message naming the scenario, the sensor's index and the
 * cause.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device_services.h"
#include "sensor/protocol.h"
#include "sim/simulated_bus.h"
#include "sim/simulation_scenario.h"
#include "system/utf16_text_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_bytes.h"

namespace tarvik::sim {
namespace {

using Triples = std::vector<std::array<std::uint16_t, 3>>;

constexpr std::string_view kHeader =
    "---INFO---\r\n---Descriprion of report: Counter;X;Y;Z;Second;---\r\nDevice: 2\r\n"
    "Serial: B1\r\nDate: 14:03:27 05.11.2010\r\nRange: 2 G\r\nBandwidth: 25 Hz\r\n";

// A folder with a scenario file whose one sensor replays `replay`.
class ScenarioReplayTest : public ::testing::Test {
  protected:
    // Logs are UTF-16 little-endian; binary mode keeps the stream from altering line ends or bytes
    // of the encoded text.
    void WriteLog(const std::string& name, std::string_view text) {
        std::ofstream(folder_ / name, std::ios::binary) << testing::Utf16LeBytes(text);
    }

    // `replay` is pasted in as raw JSON, so a string must bring its own quotes, and a case can add
    // further keys after it. The log is named without a folder and is found beside scenario.json.
    std::optional<SimulationScenario> Load(std::string_view replay, std::string& error) {
        const std::string path = (folder_ / "scenario.json").string();
        std::ofstream(path) << R"({"sensors": [{"serial": "B1", "product": "TRKBAS", "replay": )"
                            << replay << "}]}";
        return LoadSimulationScenario(path, error);
    }

    testing::TempDir folder_;
};

TEST_F(ScenarioReplayTest, TheStreamSendsTheDataLinesOfTheBlocksInTurn) {
    // Two blocks, one of them as a live record file writes a second run; lines outside the
    // blocks are not data.
    WriteLog("run.csv", std::string(kHeader) +
                            "---BEGIN---\r\n"
                            "1;\t-7680;\t-7168;\t-7679;\t0;\r\n"
                            "2;\t0;\t1;\t-1;\t0;\r\n"
                            "---END---\r\n"
                            "9;\t5;\t5;\t5;\t0;\r\n"
                            "---BEGIN---\r\n"
                            "3;\t-8192;\t57343;\t100;\t1;\r\n"
                            "---END---");
    std::string error;
    const std::optional<SimulationScenario> scenario = Load(R"("run.csv")", error);
    ASSERT_TRUE(scenario) << error;
    // The log holds signed values around zero while the stream is unsigned around 8192, so 8192 is
    // added: -7680 gives 512, -8192 gives 0 and 57343 gives 65535, the two ends of 16 bits. The
    // counter and the last column are dropped, and so is the line beginning with 9, which lies
    // between the blocks.
    const Triples expected{{512, 1024, 513}, {8192, 8193, 8191}, {0, 65535, 8292}};
    EXPECT_EQ(scenario->sensors.at(0).stream, expected);

    SimulatedBus bus(*scenario);
    const auto stream = bus.Open("sim:0:stream", platform::OpenMode::ReadWrite).handle;
    ASSERT_NE(stream, nullptr);
    std::vector<std::uint8_t> buffer;
    // Reading twice the length shows that the replay starts over after its last line.
    for (std::size_t i = 0; i < 2 * expected.size(); ++i) {
        SCOPED_TRACE(i);
        const StreamSample sample = ReadStreamSample(stream.get(), 7, buffer);
        const std::array<std::uint16_t, 3>& line = expected[i % expected.size()];
        EXPECT_EQ(sample, (StreamSample{line[0], line[1], line[2]}));
    }
}

TEST_F(ScenarioReplayTest, AReplayThatGivesNoReportsIsRefusedByName) {
    // One log has a block without lines, the other a line without a block; both count as holding
    // no data.
    WriteLog("empty.csv", std::string(kHeader) + "---BEGIN---\r\n---END---");
    WriteLog("other.csv", "1;\t2;\t3;\t4;\t0;\r\n");
    std::filesystem::create_directory(folder_ / "folder.csv");
    // Held as a program that records into it would hold it.
    system::Utf16TextWriter held(system::SyncPolicy::EveryLine);
    // Create's result tests false on success. `held` has to stay in scope until the loop is done,
    // so that its file is still open when the loader tries it.
    ASSERT_FALSE(held.Create(folder_ / "held.csv", std::string(kHeader)));
    const std::string prefix = (folder_ / "scenario.json").string() + ": sensors[0]";
    const struct {
        std::string replay;
        std::string message;
    } cases[] = {
        {R"("missing.csv")", ".replay: \"missing.csv\" cannot be read (No such file or directory)"},
        {R"("folder.csv")", ".replay: \"folder.csv\" cannot be read (It is not a regular file.)"},
        {R"("held.csv")",
         ".replay: \"held.csv\" cannot be read (The file is in use by another program.)"},
        {R"("empty.csv")",
         ".replay: \"empty.csv\" holds no data lines between ---BEGIN--- and ---END---"},
        {R"("other.csv")",
         ".replay: \"other.csv\" holds no data lines between ---BEGIN--- and ---END---"},
        {R"("")", ".replay: must be the name of a report log file"},
        {"7", ".replay: must be the name of a report log file"},
        {R"("other.csv", "stream": [[1, 2, 3]])", ": takes \"stream\" or \"replay\", not both"},
    };
    // In the last case other.csv has no data lines either, yet the message is about the two keys,
    // so that conflict takes precedence over the state of the log.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replay);
        std::string error;
        EXPECT_FALSE(Load(c.replay, error));
        EXPECT_EQ(error, prefix + c.message);
    }
}

}  // namespace
}  // namespace tarvik::sim
