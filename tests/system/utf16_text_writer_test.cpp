/*
 * Writes UTF-8 text through the writer and checks the UTF-16 file it leaves, both as raw bytes and
 * as lines read back. The calls return error codes, so EXPECT_FALSE on one of them means success.
 * Plain runs use real files, while FaultyFileOps is handed to the writer to run out of space, fail
 * a sync or hold it at a chosen moment. Each case works in its own TempDir, and most close the
 * writer before they look at the final contents.
 */
#include "system/utf16_text_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "system/utf16_line_reader.h"
#include "tests/support/faulty_file_ops.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_lines.h"
#include "tests/system/utf16_text_writer_texts.h"

namespace tarvik {
namespace {

using testing::FaultyFileOps;
using testing::ReadBytes;
using testing::TempDir;

// Reads with the program's own line reader, so a match shows that writer and reader agree on the
// encoding and the line ends.
std::vector<std::u16string> LinesOf(const std::filesystem::path& path) {
    system::Utf16LineReader reader = system::Utf16LineReader::FromFile(path);
    return testing::ReadAllLines(reader);
}

// Polls the condition (about five seconds at most) and tells its last answer.
bool WaitUntil(const std::function<bool()>& condition) {
    // The condition is asked before the first sleep, so one that already holds costs no waiting.
    for (int i = 0; i < 500; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class Utf16TextWriterPolicyTest : public ::testing::TestWithParam<system::SyncPolicy> {};

// Runs once for each sync policy, since the contents of the file must not depend on when it is
// synced.
TEST_P(Utf16TextWriterPolicyTest, NonAsciiTextComesBackFromTheLineReaderUnchanged) {
    TempDir dir;
    const auto path = dir / "text.csv";
    system::Utf16TextWriter writer(GetParam());
    ASSERT_FALSE(writer.Create(path, kHeader));
    EXPECT_FALSE(writer.Append("Ω😀;\r\n"));
    // C3 announces a two-byte character, but "(" is no continuation byte. The refused text must
    // leave no trace, as the lines read back below show.
    EXPECT_EQ(writer.Append("\xC3("), std::errc::illegal_byte_sequence);
    EXPECT_FALSE(writer.Append("---END---")) << "text that is not UTF-8 only refuses itself";
    EXPECT_FALSE(writer.Close());

    // Each ASCII character takes two bytes, the low one first. The length 4 is given because a
    // plain literal would end at its first zero byte.
    EXPECT_EQ(ReadBytes(path).substr(0, 4), std::string("Z\0e\0", 4)) << "no byte-order mark";
    EXPECT_EQ(LinesOf(path), (std::vector<std::u16string>{u"Zeit;Größe;", u"Ω😀;", u"---END---"}));

    // The file ends in "---END---" without a line end, so the appended text continues that line
    // instead of starting a new one.
    ASSERT_FALSE(writer.OpenForAppend(path));
    EXPECT_FALSE(writer.Append("---BEGIN---\r\n"));
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(LinesOf(path).back(), u"---END------BEGIN---");
}

INSTANTIATE_TEST_SUITE_P(BothPolicies, Utf16TextWriterPolicyTest,
                         ::testing::Values(system::SyncPolicy::EveryLine,
                                           system::SyncPolicy::AtEnd));

TEST(Utf16TextWriterTest, AFullDiskInTheMiddleOfALineCutsTheFileBackToTheLastWholeLine) {
    TempDir dir;
    const auto path = dir / "full.csv";
    FaultyFileOps ops;
    system::Utf16TextWriter writer(system::SyncPolicy::EveryLine, ops);
    ASSERT_FALSE(writer.Create(path, kHeader));
    // Room for one whole line of 26 bytes and 10 bytes of the next. The second Append therefore
    // fails partway, and the file must go back to 26 + 26 = 52 bytes.
    ops.spaceLeft = kLineBytes + 10;
    EXPECT_FALSE(writer.Append(kLine));
    EXPECT_EQ(writer.Append(kLine), std::errc::no_space_on_device);
    ops.spaceLeft.reset();
    // Space is available again here, yet the line is not written: the size after Close is still
    // that of the header and one line.
    EXPECT_FALSE(writer.Append(kLine)) << "reported once; later lines are dropped";
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(ReadBytes(path).size(), kHeaderBytes + kLineBytes);

    ASSERT_FALSE(writer.OpenForAppend(path));
    EXPECT_FALSE(writer.Append(kLine));
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(LinesOf(path),
              (std::vector<std::u16string>{u"Zeit;Größe;", u"12:00:00;1;", u"12:00:00;1;"}))
        << "the next run appends behind a whole line";
}

TEST(Utf16TextWriterTest, AFileThatCouldNotBeFinishedIsRemovedOnlyWhenTheWriterMadeIt) {
    // With 10 bytes free the 26-byte header does not fit. With 40 it does, but header and line
    // together need 52. The error may come from Create or from Close, so the loop takes whichever
    // reports it; an Append in between must succeed.
    const struct {
        const char* what;
        system::SyncPolicy policy;
        std::size_t spaceLeft;
        bool existedBefore;
    } cases[] = {
        {"live file, header cut short", system::SyncPolicy::EveryLine, 10, false},
        {"saved file, the disk full at its end", system::SyncPolicy::AtEnd, 40, false},
        {"existing live file, header cut short", system::SyncPolicy::EveryLine, 10, true},
        {"existing saved file", system::SyncPolicy::AtEnd, 40, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir / "new.csv";
        if (c.existedBefore) {
            std::ofstream(path) << "earlier contents";
        }
        FaultyFileOps ops;
        ops.spaceLeft = c.spaceLeft;
        system::Utf16TextWriter writer(c.policy, ops);
        std::error_code error = writer.Create(path, kHeader);
        if (!error) {
            EXPECT_FALSE(writer.Append(kLine)) << c.what;
            error = writer.Close();
        }
        EXPECT_EQ(error, std::errc::no_space_on_device) << c.what;
        EXPECT_FALSE(writer.IsOpen()) << c.what;
        EXPECT_EQ(std::filesystem::exists(path), c.existedBefore) << c.what;
        if (c.existedBefore) {
            EXPECT_EQ(ReadBytes(path), "") << c.what << ": emptied, without a fragment";
        }
    }
}

TEST(Utf16TextWriterTest, AppendDoesNotWaitForASyncAndOneSyncCommitsTheLinesWaiting) {
    TempDir dir;
    const auto path = dir / "live.csv";
    FaultyFileOps ops;
    system::Utf16TextWriter writer(system::SyncPolicy::EveryLine, ops);
    ASSERT_FALSE(writer.Create(path, kHeader));
    // The header's sync has to be over before syncs are held, or the counts below would not belong
    // to the lines.
    ASSERT_TRUE(WaitUntil([&] { return ops.syncsFinished == 1; })) << "the header is synced";
    ops.HoldSyncs();
    EXPECT_FALSE(writer.Append(kLine));
    // Once the second sync has started and is held, the 20 lines that follow are certain to arrive
    // during it and need another one.
    ASSERT_TRUE(WaitUntil([&] { return ops.syncsStarted == 2; })) << "synced without Close";
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(writer.Append(kLine)) << "while a sync is held";
    }
    EXPECT_EQ(ReadBytes(path).size(), kHeaderBytes + 21 * kLineBytes)
        << "written at once, synced later";
    ops.ReleaseSyncs();
    EXPECT_FALSE(writer.Close());
    // One sync for the header, one for the first line and one for the other 20 together.
    EXPECT_EQ(ops.syncsStarted, 3) << "the 20 lines written during a sync share the next one";
}

TEST(Utf16TextWriterTest, AFailedSyncIsReportedOnceByTheNextAppendOrByClose) {
    // The first pass lets an Append pick up the failure, the second leaves it to Close.
    for (const bool appendAfterFailure : {true, false}) {
        TempDir dir;
        const auto path = dir / "eio.csv";
        FaultyFileOps ops;
        ops.syncFailure = system::ErrnoError(EIO);
        system::Utf16TextWriter writer(system::SyncPolicy::EveryLine, ops);
        // Held, so the header's sync cannot fail before Create has returned.
        ops.HoldSyncs();
        ASSERT_FALSE(writer.Create(path, kHeader));
        ops.ReleaseSyncs();
        if (!appendAfterFailure) {
            EXPECT_EQ(writer.Close(), std::errc::io_error);
            continue;
        }
        std::error_code error;
        // How many lines get in before the failed sync is noticed depends on timing, so this
        // appends until an error comes back and keeps it through the assignment in the condition.
        // For the same reason the file size is measured afterwards and not computed.
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(error = writer.Append(kLine)); }));
        EXPECT_EQ(error, std::errc::io_error);
        const std::size_t sizeAtFailure = ReadBytes(path).size();
        EXPECT_FALSE(writer.Append(kLine));
        EXPECT_FALSE(writer.Close());
        EXPECT_EQ(ReadBytes(path).size(), sizeAtFailure) << "nothing appended after the failure";
    }
}

}  // namespace
}  // namespace tarvik
