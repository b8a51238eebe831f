#include "platform/hidapi/node_open_failure.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace tarvik::platform {
namespace {

using Kind = OpenFailure::Kind;

TEST(NodeOpenFailureTest, EachErrnoStandsForItsKindWithTheSystemsWords) {
    const struct {
        int error;
        Kind kind;
    } cases[] = {
        {ENOENT, Kind::NoSuchDevice},
        {ENODEV, Kind::NoSuchDevice},
        {ENXIO, Kind::NoSuchDevice},
        {EACCES, Kind::PermissionDenied},
        {EPERM, Kind::PermissionDenied},
        {EBUSY, Kind::Busy},
        {EIO, Kind::Other},
        {EISDIR, Kind::Other},
    };
    for (const auto& c : cases) {
        const OpenFailure failure = OpenFailureOfErrno(c.error);
        EXPECT_EQ(failure.kind, c.kind) << c.error;
        EXPECT_EQ(failure.reason, std::generic_category().message(c.error));
    }
    EXPECT_EQ(OpenFailureOfErrno(EACCES).reason, "Permission denied");
}

TEST(NodeOpenFailureTest, AProbeTellsWhyANodeCannotBeOpenedForReadingAndWriting) {
    testing::TempDir dir;
    const std::string writable = (dir / "writable").string();
    std::ofstream(writable).put('x');

    EXPECT_EQ(ProbeNodeOpen(writable), std::nullopt);
    EXPECT_EQ(ProbeNodeOpen((dir / "gone").string()),
              (OpenFailure{Kind::NoSuchDevice, "No such file or directory"}));
    EXPECT_EQ(ProbeNodeOpen(dir.Path().string()), (OpenFailure{Kind::Other, "Is a directory"}));
}

TEST(NodeOpenFailureTest, AProbeOfANodeTheUserMayNotWriteIsPermissionDenied) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may open any file";
    }
    testing::TempDir dir;
    const auto readOnly = dir / "read-only";
    std::ofstream(readOnly).put('x');
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const std::optional<OpenFailure> failure = ProbeNodeOpen(readOnly.string());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, Kind::PermissionDenied);
}

}  // namespace
}  // namespace tarvik::platform
