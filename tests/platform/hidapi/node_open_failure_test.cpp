/*
 * Checks how a failed open of a device node is told apart and worded. One test feeds errno values
 * straight into the mapping; the other goes through real paths in a temporary folder, so kind and
 * reason come from the running system. A probe that succeeds gives the empty optional.
 */
#include "platform/hidapi/node_open_failure.h"

#include <gtest/gtest.h>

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
    // The loop compares the reason with the standard library's own text, so this literal pins what
    // a user reads.
    EXPECT_EQ(OpenFailureOfErrno(EACCES).reason, "Permission denied");
}

TEST(NodeOpenFailureTest, AProbeOpensAndClosesAndTellsWhatIsGone) {
    testing::TempDir dir;
    const std::string writable = (dir / "writable").string();
    std::ofstream(writable).put('x');
    const std::string gone = (dir / "gone").string();

    EXPECT_EQ(ProbeNodeOpen(writable), std::nullopt);
    EXPECT_TRUE(NodePresent(writable));
    const std::optional<OpenFailure> failure = ProbeNodeOpen(gone);
    // Stops here on an empty optional, because the next checks dereference it.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, Kind::NoSuchDevice);
    EXPECT_FALSE(failure->reason.empty());
    EXPECT_FALSE(NodePresent(gone));
    // Neither system opens a folder as a device.
    ASSERT_TRUE(ProbeNodeOpen(dir.Path().string()));
    EXPECT_EQ(ProbeNodeOpen(dir.Path().string())->kind, Kind::Other);
}

}  // namespace
}  // namespace tarvik::platform
