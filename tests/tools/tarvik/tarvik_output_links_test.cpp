// Symbolic links: MinGW's std::filesystem on Windows makes none, so these run on POSIX only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/temp_dir.h"
#include "tests/tools/tarvik/tool_run.h"

namespace tarvik::cli {
namespace {

using testing::TempDir;
using testing::ToolOutcome;

// Serial "nope" matches no sensor on the bus, so a refusal that names the file and not the sensor
// shows that the output is checked first.
TEST(TarvikOutputTest, AnExistingOutputIsRefusedBeforeAnySensorIsLookedForUnlessForced) {
    const auto bus = BusOf(R"({"sensors": [
        {"serial": "P1", "product": "TRKPRIM", "stream": [[8192, 8192, 8192]]}]})");
    TempDir dir;
    const std::string file = (dir / "old.csv").string();
    const std::string dangling = (dir / "link.csv").string();
    // The target is never created. std::filesystem::exists follows links and reports false for
    // this path, so the refusal depends on the link itself being seen.
    std::filesystem::create_symlink(dir / "nowhere.csv", dangling);
    for (const std::string_view command : {"record", "capture"}) {
        for (const std::string& path : {file, dangling}) {
            SCOPED_TRACE(std::string(command) + " " + path);
            // Written anew on each pass, because the forced run of the previous command replaced
            // the contents.
            std::ofstream(file) << "kept";
            const ToolOutcome refused =
                RunTool(*bus, {command, "nope", "--count", "1", "--output", path});
            EXPECT_EQ(refused.status, kExitUsage);
            EXPECT_EQ(refused.out, "");
            EXPECT_EQ(refused.err,
                      "tarvik: '" + path + "' exists already; add --force to replace it\n");
            EXPECT_EQ(testing::ReadBytes(file), "kept");
            // Opening the link for writing would have created its target.
            EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.csv"));
        }
        const ToolOutcome forced =
            RunTool(*bus, {command, "P1", "--count", "1", "--output", file, "--force"});
        EXPECT_EQ(forced.status, kExitSuccess) << forced.err;
        EXPECT_NE(testing::ReadBytes(file), "kept");

        // Forcing does not help with a dangling link. The serial is "nope" again, so this refusal
        // too comes before the sensor is looked for.
        const ToolOutcome throughNowhere =
            RunTool(*bus, {command, "nope", "--count", "1", "--output", dangling, "--force"});
        EXPECT_EQ(throughNowhere.status, kExitUsage);
        EXPECT_EQ(throughNowhere.err, "tarvik: '" + dangling + "' is a symbolic link to '" +
                                          (dir / "nowhere.csv").string() +
                                          "', which does not exist\n");
    }
}

}  // namespace
}  // namespace tarvik::cli
