/*
 * Checks that a credentials file is read only when its permissions keep others out and its lines
 * are well formed. Each case writes a real file with chosen permissions into a temporary folder
 * and passes its path to the reader.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "mqtt/credentials.h"
#include "tests/support/temp_dir.h"

namespace tarvik::mqtt {
namespace {

namespace fs = std::filesystem;

fs::path WriteFile(const testing::TempDir& dir, const std::string& text, fs::perms permissions) {
    const fs::path path = dir / "credentials";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // permissions change and the file is read.
    std::ofstream(path) << text;
    fs::permissions(path, permissions);
    return path;
}

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

TEST(CredentialsFileTest, ReadsNameAndPasswordFromAFileOnlyItsOwnerCanRead) {
    const testing::TempDir dir;
    // Covers a comment, a blank line and a CRLF ending. The password keeps its inner space and its
    // own '=', so only the first '=' divides a line.
    const fs::path path = WriteFile(
        dir, "# the site's broker\nusername = alice\n\npassword = s3cr et=x\r\n", kOwnerOnly);
    std::string problem;
    const auto credentials = ReadCredentialsFile(path, problem);
    ASSERT_TRUE(credentials) << problem;
    EXPECT_EQ(credentials->username, "alice");
    EXPECT_EQ(credentials->password, "s3cr et=x");
}

TEST(CredentialsFileTest, RefusesAFileOthersCanReadAndOneWithoutAName) {
    const testing::TempDir dir;
    struct Case {
        std::string text;
        fs::perms permissions;
        std::string reason;
    };
    // The cases rewrite one file in turn, which works because each leaves the owner's write
    // permission on.
    for (const Case& c :
         {Case{"username = alice\npassword = x\n", kOwnerOnly | fs::perms::group_read,
               "may be read by others"},
          Case{"username = alice\n", kOwnerOnly | fs::perms::others_read, "may be read by others"},
          Case{"password = x\n", kOwnerOnly, "names no user"},
          Case{"username alice\n", kOwnerOnly, "line 1"},
          Case{"user = alice\n", kOwnerOnly, "line 1"}}) {
        std::string problem;
        EXPECT_FALSE(ReadCredentialsFile(WriteFile(dir, c.text, c.permissions), problem)) << c.text;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
    std::string problem;
    EXPECT_FALSE(ReadCredentialsFile(dir / "missing", problem));
}

}  // namespace
}  // namespace tarvik::mqtt
