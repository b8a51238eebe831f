/*
 * Exercises the record file on disk: creating it with its header, appending lines over several
 * openings, and the lock an open file holds. Create, OpenForAppend and AppendLine return an error
 * code, so ASSERT_FALSE on them asks for success. Expected sizes count two bytes a character, as
 * the text is stored in UTF-16LE.
 */
#include "recorder/core/record_file.h"

#include <gtest/gtest.h>

#include "system/file_error_text.h"
#include "tests/support/temp_dir.h"

namespace tarvik::recorder {
namespace {

using testing::ReadBytes;
using testing::ReadUtf16LeAscii;
using testing::TempDir;

constexpr const char* kLine = "12:00:00;0;0;8191;0,000;0,000;0,000;\r\n";

TEST(RecordFileTest, CreateWritesOnlyTheSixtyByteHeaderAsUtf16LeWithoutByteOrderMark) {
    TempDir dir;
    const auto path = dir / "new.csv";
    {
        // The inner scope closes the stream, so the old text is on disk before Create has to
        // replace it.
        std::ofstream old(path);
        old << "an earlier file with more in it than a header";
    }
    ASSERT_FALSE(RecordFile::Create(path));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size(), 60u);
    // The explicit length keeps the zero bytes; without it the string would end after the Z.
    EXPECT_EQ(bytes.substr(0, 12), std::string("Z\0e\0i\0t\0;\0X\0", 12));
    EXPECT_EQ(ReadUtf16LeAscii(path), "Zeit;X;Y;Z;Roll;Pitch;Angle;\r\n");
}

TEST(RecordFileTest, LinesOfSeveralOpeningsFollowOneHeader) {
    TempDir dir;
    const auto path = dir / "runs.csv";
    ASSERT_FALSE(RecordFile::Create(path));
    RecordFile file;
    ASSERT_FALSE(file.OpenForAppend(path));
    ASSERT_FALSE(file.AppendLine(kLine));
    // The 30 header characters make 60 bytes and the 38 of kLine make 76.
    EXPECT_EQ(ReadBytes(path).size(), 60u + 76u) << "a line is on disk as soon as it is appended";
    file.Close();
    ASSERT_FALSE(file.OpenForAppend(path));
    ASSERT_FALSE(file.AppendLine("12:00:01;1;2;3;4,000;5,000;6,000;\r\n"));
    file.Close();
    EXPECT_EQ(ReadUtf16LeAscii(path),
              std::string(kRecordHeader) + kLine + "12:00:01;1;2;3;4,000;5,000;6,000;\r\n");
}

TEST(RecordFileTest, OpeningFailsForAMissingFileAndAFileLockedByAnother) {
    TempDir dir;
    RecordFile file;
    const std::error_code missing = file.OpenForAppend(dir / "missing.csv");
    EXPECT_EQ(missing, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.csv")) << "appending never creates";

    const auto path = dir / "locked.csv";
    ASSERT_FALSE(RecordFile::Create(path));
    ASSERT_FALSE(file.OpenForAppend(path));
    ASSERT_FALSE(file.AppendLine(kLine));
    {
        RecordFile second;
        const std::error_code busy = second.OpenForAppend(path);
        EXPECT_TRUE(busy);
        EXPECT_EQ(system::DescribeFileError(busy), "The file is in use by another program.");
        // Create empties an existing file, so it has to fail while the lock is held, or the line
        // recorded above would be lost.
        EXPECT_TRUE(RecordFile::Create(path)) << "a locked file is not emptied";
    }
    EXPECT_EQ(ReadBytes(path).size(), 60u + 76u);
    file.Close();
    RecordFile after;
    EXPECT_FALSE(after.OpenForAppend(path)) << "closing releases the lock";
}

}  // namespace
}  // namespace tarvik::recorder
