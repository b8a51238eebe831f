// A FIFO and /dev/zero are POSIX's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "sim/simulation_scenario.h"
#include "tests/support/temp_dir.h"

namespace tarvik::sim {
namespace {

TEST(SimulationScenarioTest, FilesThatCannotBeReadAreRefusedByName) {
    const testing::TempDir folder;
    const std::string missing = (folder / "missing.json").string();
    const std::string fifo = (folder / "fifo.json").string();
    // Opening a FIFO to read normally blocks until a writer comes, so a loader that opened it that
    // way before checking its type would hang here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << "no writer ever opens it";
    // /dev/zero never reaches an end, so it too has to be refused by its type and not by its
    // content.
    const std::pair<std::string, std::string> cases[] = {
        {missing, missing + ": cannot be opened (No such file or directory)"},
        {folder.Path().string(), folder.Path().string() + ": is a folder, not a scenario file"},
        {fifo, fifo + ": is not a regular file"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
    };
    for (const auto& [path, message] : cases) {
        std::string error;
        EXPECT_FALSE(LoadSimulationScenario(path, error)) << path;
        EXPECT_EQ(error, message);
    }

    const std::string good = (folder / "good.json").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(good) << R"({"sensors": [{"serial": "F", "product": "TRKBAS"}]})";
    std::string error;
    const auto loaded = LoadSimulationScenario(good, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->sensors.at(0).serial, u"F");
}

}  // namespace
}  // namespace tarvik::sim
