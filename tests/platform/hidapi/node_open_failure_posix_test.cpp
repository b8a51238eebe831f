/*
 * Checks how a probe of a path explains a failed read-write open, using ordinary files and a
 * folder in place of device nodes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/hidapi/node_open_failure.h"
#include "tests/support/temp_dir.h"

namespace tarvik::platform {
namespace {

using Kind = OpenFailure::Kind;

TEST(NodeOpenFailurePosixTest, AProbeTellsWhyANodeCannotBeOpenedForReadingAndWriting) {
    testing::TempDir dir;
    const std::string writable = (dir / "writable").string();
    std::ofstream(writable).put('x');

    // No failure is reported for a file that can be opened.
    EXPECT_EQ(ProbeNodeOpen(writable), std::nullopt);
    EXPECT_EQ(ProbeNodeOpen((dir / "gone").string()),
              (OpenFailure{Kind::NoSuchDevice, "No such file or directory"}));
    // A folder exists but cannot be opened for writing, which is neither a missing device nor a
    // denied permission.
    EXPECT_EQ(ProbeNodeOpen(dir.Path().string()), (OpenFailure{Kind::Other, "Is a directory"}));
}

TEST(NodeOpenFailurePosixTest, AProbeOfANodeTheUserMayNotWriteIsPermissionDenied) {
    // Root passes the permission check, so the expected refusal would not occur.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may open any file";
    }
    testing::TempDir dir;
    const auto readOnly = dir / "read-only";
    std::ofstream(readOnly).put('x');
    // Reading stays allowed, so only the write half of the open can be refused.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const std::optional<OpenFailure> failure = ProbeNodeOpen(readOnly.string());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, Kind::PermissionDenied);
}

}  // namespace
}  // namespace tarvik::platform
