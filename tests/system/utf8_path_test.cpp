#include "system/utf8_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace tarvik::system {
namespace {

// A name outside every single-byte code page: on Windows a plain std::string would turn it into
// other characters on its way through the ANSI code page.
TEST(Utf8PathTest, AFileNamedInUtf8IsFoundUnderTheSameName) {
    const std::string name = "Messung \xC3\xA9\xE2\x82\xAC \xE6\xB8\xAC.csv";  // é € 測
    testing::TempDir dir;
    std::ofstream(dir.Path() / PathFromUtf8(name)) << "x";

    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        found.push_back(Utf8FromPath(entry.path().filename()));
    }
    EXPECT_EQ(found, std::vector<std::string>{name});
}

TEST(Utf8PathTest, MalformedUtf8NamesNoFileButThrowsNothing) {
    testing::TempDir dir;
    std::filesystem::path path;
    ASSERT_NO_THROW(path = dir.Path() / PathFromUtf8("broken \xC3( \xFF.csv"));
    std::error_code error;
    EXPECT_FALSE(std::filesystem::exists(path, error));
}

}  // namespace
}  // namespace tarvik::system
