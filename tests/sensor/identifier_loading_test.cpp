/*
 * Checks where the sensor identifiers are looked for and what comes of each place.
 * StandardIdentifierPlaces turns the environment into three paths, and LoadSensorIdentifiers tries
 * them from strongest to weakest: the file named by the variable, the user's file, the system's
 * file, then the built-in values. The result carries the identifiers with their origin. On an
 * error it carries the message together with the built-in identifiers, so a caller has usable
 * values either way.
 */
#include "sensor/identifier_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "system/utf8_path.h"
#include "tests/support/hermetic_environment.h"
#include "tests/support/temp_dir.h"

namespace tarvik {
namespace {

class IdentifierLoadingTest : public ::testing::Test {
  protected:
    // The unnamed stream closes at the end of its statement, so the file is complete when its path
    // is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    testing::TempDir dir_;
};

TEST(IdentifierPlacesTest, TheUserFileFollowsXdgConfigHomeElseHome) {
    // An XDG_CONFIG_HOME that is empty or relative counts as unset and HOME is used. With neither
    // variable there is no user file, shown by an empty path.
    const struct {
        const char* xdg;
        const char* home;
        std::string userFile;
    } cases[] = {
        {"/x/cfg", "/home/u", "/x/cfg/tarvik/sensors.conf"},
        {nullptr, "/home/u", "/home/u/.config/tarvik/sensors.conf"},
        {"", "/home/u", "/home/u/.config/tarvik/sensors.conf"},
        {"relative", "/home/u", "/home/u/.config/tarvik/sensors.conf"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        const IdentifierPlaces places = StandardIdentifierPlaces("/e.conf", c.xdg, c.home);
        EXPECT_EQ(places.userFile, c.userFile);
        EXPECT_EQ(places.environmentFile, "/e.conf");
        EXPECT_EQ(places.systemFile, kSystemIdentifierFile);
    }
}

// Whatever the environment of the test run names: each test has its own empty home.
TEST(IdentifierPlacesTest, ATestSeesNeitherTheRunsVariablesNorTheUsersFile) {
    // This call takes its values from the process environment, unlike the one above that is given
    // them as arguments.
    const IdentifierPlaces places = StandardIdentifierPlaces();
    EXPECT_EQ(places.environmentFile, "");
    const std::string home = system::Utf8FromPath(testing::TestHome());
    // Each string starts with the empty string, so an empty home would let the next check pass
    // without proving anything.
    ASSERT_FALSE(home.empty());
    EXPECT_TRUE(places.userFile.starts_with(home)) << places.userFile << " is not below " << home;
}

TEST_F(IdentifierLoadingTest, TheStrongestPlaceWithAFileWins) {
    // Each file sets a different vendor, so the number loaded tells which file was read.
    const IdentifierPlaces all{Write("env.conf", "vendor = 3\n"),
                               Write("user.conf", "vendor = 2\n"),
                               Write("system.conf", "vendor = 1\n")};
    const std::string missing = (dir_ / "missing.conf").string();
    // An empty path and a user or system file that does not exist are both passed over. The origin
    // is the bare path, except for the environment file, which is shown with the variable that
    // named it.
    const struct {
        IdentifierPlaces places;
        std::uint16_t vendor;
        std::string origin;
    } cases[] = {
        {all, 3, "TARVIK_SENSORS_CONF=" + all.environmentFile},
        {{"", all.userFile, all.systemFile}, 2, all.userFile},
        {{"", missing, all.systemFile}, 1, all.systemFile},
        {{"", "", missing}, SENSOR_VENDOR_ID, "built in"},
    };
    for (const auto& c : cases) {
        const LoadedIdentifiers loaded = LoadSensorIdentifiers(c.places);
        EXPECT_EQ(loaded.error, "");
        EXPECT_EQ(loaded.configured.identifiers.vendor, c.vendor);
        EXPECT_EQ(loaded.configured.origin, c.origin);
    }
}

TEST_F(IdentifierLoadingTest, AFileThatCannotBeUsedGivesTheErrorAndTheBuiltInIdentifiers) {
    // The first line is valid and the second is not. Vendor 2 must not remain in the result, so
    // nothing is applied until the whole file has been accepted.
    const std::string malformed = Write("user.conf", "vendor = 2\ntrkprim = none\n");
    const std::string missing = (dir_ / "missing.conf").string();
    // A file named by the environment variable has to exist: its absence is an error, while an
    // absent user file just hands over to the next place. A folder in the user's place is an error
    // as well.
    const struct {
        IdentifierPlaces places;
        std::string error;
    } cases[] = {
        // The malformed user file does not fall back to the system file, and applies no line.
        {{"", malformed, Write("system.conf", "vendor = 1\n")},
         malformed + ":2: bad value \"none\" for trkprim: a number from 1 to 0xFFFF, in hex "
                     "with 0x or decimal"},
        {{missing, "", ""}, missing + ": cannot be opened (No such file or directory)"},
        {{"", dir_.Path().string(), ""},
         dir_.Path().string() + ": is a folder, not a configuration file"},
    };
    for (const auto& c : cases) {
        const LoadedIdentifiers loaded = LoadSensorIdentifiers(c.places);
        EXPECT_EQ(loaded.error, c.error);
        EXPECT_EQ(loaded.configured.identifiers, SensorIdentifiers{});
        EXPECT_EQ(loaded.configured.origin, "built in");
    }
}

}  // namespace
}  // namespace tarvik
