// A full disk is played by a file size limit, which POSIX has and Windows has not.
#include <gtest/gtest.h>

#include "tests/recorder/core/recording_session_fixture.h"
#include "tests/support/file_size_limit.h"

namespace tarvik::recorder {
namespace {

using testing::ReadBytes;

TEST_F(RecordingSessionTest, AWriteFailureIsToldOnceAndEndsTheFileWhileTheRowsGoOn) {
    bus.SetAcceleration(kSerial, {0, 0, 8191});  // 76-byte lines
    const auto path = NewRecordFile();
    testing::FileSizeLimit limit(60 + 2 * 76);
    ASSERT_FALSE(session.OpenRecordFile(path));

    int failures = 0;
    for (int tick = 0; tick < 6; ++tick) {
        const RecordingTick shown = session.Tick();
        EXPECT_EQ(shown.cells[3], "8191") << "tick " << tick;
        if (shown.writeFailure) {
            ++failures;
            EXPECT_EQ(shown.writeFailure, std::errc::file_too_large);
            RecordFile next;
            EXPECT_FALSE(next.OpenForAppend(path)) << "the session has let the file go";
        }
    }
    if (session.CloseRecordFile()) {
        ++failures;
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ReadBytes(path).size(), 60u + 2 * 76u) << "the header and the lines that fitted";
}

}  // namespace
}  // namespace tarvik::recorder
