/*
 * Exercises the on-disk message queue through its whole cycle: append, hand out, acknowledge,
 * resend, close and reopen. Open, Append and Close return an error that is false on success, hence
 * the many ASSERT_FALSE checks. Messages are recognised by numbered payloads or by sequence
 * numbers, which start at 0 in a newly made spool. The tests cover a normal run and restart,
 * overflow of the size limit, and a damaged file end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "mqtt/spool.h"
#include "tests/support/temp_dir.h"

namespace tarvik::mqtt {
namespace {

namespace fs = std::filesystem;

// 1 MiB.
constexpr std::uint64_t kLimit = 1U << 20U;

// The number tells payloads apart; the 200 dots give them bulk, so that the overflow test fills
// the spool.
std::string Payload(int number) {
    return "batch " + std::to_string(number) + std::string(200, '.');
}

// Hands out everything not yet handed out: the payloads' numbers, in order.
std::vector<std::uint64_t> HandOutAll(Spool& spool) {
    std::vector<std::uint64_t> sequences;
    std::error_code error;
    // The loop ends both when nothing is left and when reading fails, so the error must be checked
    // afterwards.
    while (const auto message = spool.NextToSend(error)) {
        sequences.push_back(message->sequence);
    }
    EXPECT_FALSE(error) << error.message();
    return sequences;
}

std::uint64_t BytesIn(const fs::path& folder) {
    std::uint64_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        bytes += entry.file_size();
    }
    return bytes;
}

TEST(SpoolTest, MessagesLeaveInOrderOnlyOnceAcknowledgedAndOutliveTheRun) {
    const testing::TempDir dir;
    {
        Spool spool;
        ASSERT_FALSE(spool.Open(dir / "spool", kLimit));
        for (int i = 0; i < 5; ++i) {
            // Only the last message asks to be retained, so the flag must be stored for each
            // message.
            ASSERT_FALSE(spool.Append("tarvik/TP-0001/reports", Payload(i), i == 4));
        }
        std::error_code error;
        const auto first = spool.NextToSend(error);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->payload, Payload(0));
        EXPECT_EQ(first->topic, "tarvik/TP-0001/reports");
        EXPECT_FALSE(first->retain);
        EXPECT_EQ(HandOutAll(spool), (std::vector<std::uint64_t>{1, 2, 3, 4}));
        // Out of order: 0 still holds every one behind it.
        spool.Acknowledge(1);
        // With 0 acknowledged as well, both 0 and 1 are done and 2, 3 and 4 remain.
        spool.Acknowledge(0);
        EXPECT_EQ(spool.Unacknowledged(), 3U);
        // The connection went: what the broker did not acknowledge goes again, in order.
        spool.ResendUnacknowledged();
        EXPECT_EQ(HandOutAll(spool), (std::vector<std::uint64_t>{2, 3, 4}));

        Spool second;
        // The first spool still holds the folder, so a second one must be turned away at once
        // instead of waiting.
        EXPECT_TRUE(second.Open(dir / "spool", kLimit) == std::errc::operation_would_block);
        EXPECT_FALSE(spool.Close());
    }
    // A new object on the same folder stands for the next run of the program; the block above has
    // closed the first spool and released the folder.
    Spool next;
    ASSERT_FALSE(next.Open(dir / "spool", kLimit));
    EXPECT_EQ(next.Unacknowledged(), 3U);
    std::error_code error;
    std::vector<std::string> payloads;
    bool lastRetained = false;
    while (const auto message = next.NextToSend(error)) {
        payloads.push_back(message->payload);
        lastRetained = message->retain;
    }
    EXPECT_EQ(payloads, (std::vector<std::string>{Payload(2), Payload(3), Payload(4)}));
    EXPECT_TRUE(lastRetained);
    // The new run counts from 0 again: payloads 2, 3 and 4 now have sequences 0, 1 and 2.
    for (std::uint64_t sequence = 0; sequence < 3; ++sequence) {
        next.Acknowledge(sequence);
    }
    EXPECT_FALSE(next.Close());
    // All acknowledged: nothing left but the lock file.
    EXPECT_EQ(testing::FilesIn(dir / "spool"), 1U);
}

TEST(SpoolTest, AFullSpoolDropsTheOldestAndStaysWithinItsLimit) {
    const testing::TempDir dir;
    Spool spool;
    ASSERT_FALSE(spool.Open(dir / "spool", kLimit));
    // A payload is 207 to 211 bytes long, before whatever the spool stores beside it.
    const int messages = 20'000;  // about 4 MB, four times the limit
    for (int i = 0; i < messages; ++i) {
        ASSERT_FALSE(spool.Append("t", Payload(i)));
        // Checked after every append, so that a passing overshoot shows too; an eighth of the
        // limit is allowed on top.
        ASSERT_LE(BytesIn(dir / "spool"), kLimit + kLimit / 8);
    }
    const std::uint64_t dropped = spool.TakeDropped();
    EXPECT_GT(dropped, 0U);
    EXPECT_EQ(spool.TakeDropped(), 0U);  // told once
    // Nothing has been acknowledged, so each message is either dropped or still waiting.
    EXPECT_EQ(dropped + spool.Unacknowledged(), static_cast<std::uint64_t>(messages));
    // What is left is the newest, in order, up to the last one.
    std::error_code error;
    auto message = spool.NextToSend(error);
    ASSERT_TRUE(message);
    // Payloads are numbered from 0 and the oldest go first, so after n drops the oldest one left
    // is number n.
    EXPECT_EQ(message->payload, Payload(static_cast<int>(dropped)));
    std::uint64_t last = message->sequence;
    while ((message = spool.NextToSend(error))) {
        // A gap would mean that a message vanished from the middle.
        EXPECT_EQ(message->sequence, last + 1);
        last = message->sequence;
    }
    EXPECT_EQ(last, static_cast<std::uint64_t>(messages - 1));
    EXPECT_FALSE(error);
}

TEST(SpoolTest, ARecordCutOffByACrashIsCutAwayAndTheRestStays) {
    const testing::TempDir dir;
    {
        Spool spool;
        ASSERT_FALSE(spool.Open(dir / "spool", kLimit));
        ASSERT_FALSE(spool.Append("t", Payload(0)));
        ASSERT_FALSE(spool.Append("t", Payload(1)));
        spool.Close();
    }
    for (const auto& entry : fs::directory_iterator(dir / "spool")) {
        if (entry.path().extension() == ".spool") {
            std::ofstream(entry.path(), std::ios::app | std::ios::binary) << "T\0\1\0half";
        }
    }
    Spool spool;
    ASSERT_FALSE(spool.Open(dir / "spool", kLimit));
    // Both whole records survive the reopening, and the damaged end is not counted as a message.
    EXPECT_EQ(spool.Unacknowledged(), 2U);
    // Appending after the repair shows that the new record starts where the last whole one ends;
    // otherwise reading back would fail or lose it.
    ASSERT_FALSE(spool.Append("t", Payload(2)));
    std::error_code error;
    std::vector<std::string> payloads;
    while (const auto message = spool.NextToSend(error)) {
        payloads.push_back(message->payload);
    }
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(payloads, (std::vector<std::string>{Payload(0), Payload(1), Payload(2)}));
}

}  // namespace
}  // namespace tarvik::mqtt
