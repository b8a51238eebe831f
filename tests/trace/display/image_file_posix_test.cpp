/*
 * Checks that saving into a folder the process may only read and enter returns the system's own
 * text for the refusal and leaves no file there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "tests/support/temp_dir.h"
#include "trace/display/image_file.h"
#include "trace/display/trace_surface.h"

namespace tarvik::trace {
namespace {

// A folder without write permission: POSIX permissions, which MinGW's std::filesystem cannot set.
TEST(ImageFileTest, AFolderThatCannotBeWrittenGivesTheSystemsReason) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    const testing::TempDir dir;
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::optional<QString> failure = SaveImageByExtension(
        MakeTraceSurface(), QString::fromStdString((dir / "trace.jpg").string()));
    // The folder gets its write permission back before the results are checked, so it does not
    // stay locked whichever way they turn out.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    // Built from the error code because the wording differs between systems.
    EXPECT_EQ(failure,
              QString::fromStdString(std::make_error_code(std::errc::permission_denied).message()));
    EXPECT_EQ(testing::FilesIn(dir.Path()), 0u);
}

}  // namespace
}  // namespace tarvik::trace
