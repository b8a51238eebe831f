// A full disk is played by a file size limit, which POSIX has and Windows has not.
#include <gtest/gtest.h>

#include "recorder/core/record_file.h"
#include "system/file_error_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace tarvik::recorder {
namespace {

using testing::TempDir;

constexpr const char* kLine = "12:00:00;0;0;8191;0,000;0,000;0,000;\r\n";

TEST(RecordFileTest, AFailedWriteReportsTheSystemsReason) {
    TempDir dir;
    const auto path = dir / "full.csv";
    ASSERT_FALSE(RecordFile::Create(path));
    RecordFile file;
    ASSERT_FALSE(file.OpenForAppend(path));
    testing::FileSizeLimit limit(60 + 76 + 10);
    EXPECT_FALSE(file.AppendLine(kLine));
    const std::error_code error = file.AppendLine(kLine);
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(system::DescribeFileError(error), std::system_category().message(EFBIG));
}

}  // namespace
}  // namespace tarvik::recorder
