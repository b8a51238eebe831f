#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "system/unique_fd.h"

namespace tarvik::mqtt {

// A message kept in the spool, with its place in the spool's order.
struct SpooledMessage {
    std::uint64_t sequence = 0;
    std::string topic;
    std::string payload;
    bool retain = false;
};

// The publisher's queue on disk: every message goes in at the back and leaves only when the
// broker acknowledged it, so an outage, or a run that ended before the broker came back, loses
// nothing that fits. The folder holds numbered segment files of an eighth of the limit each;
// when the messages kept would pass the limit, the oldest segment goes, whatever it holds, and
// its unacknowledged messages count as dropped. Memory holds no messages, only the segments'
// sizes and the acknowledgements that came out of order.
//
// A folder is one publisher's: a lock file keeps a second one out. Messages a run left behind are
// taken up by the next run that opens the folder; a record cut off by a crash is cut away.
// One thread.
class Spool {
  public:
    Spool() = default;
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;
    ~Spool() = default;

    // Makes the folder where missing, locks it and takes up what an earlier run left.
    // A folder another publisher holds fails with operation_would_block.
    std::error_code Open(const std::filesystem::path& folder, std::uint64_t limitBytes);

    // Puts a message at the back, making room at the front when the limit is reached.
    std::error_code Append(std::string_view topic, std::string_view payload, bool retain = false);

    // The next message not yet handed out, oldest first; none when every message is out.
    std::optional<SpooledMessage> NextToSend(std::error_code& error);

    // The broker has the message: it may leave the spool.
    void Acknowledge(std::uint64_t sequence);

    // After a lost connection: every unacknowledged message is handed out again, in order.
    void ResendUnacknowledged();

    // Messages dropped for room since the last call.
    std::uint64_t TakeDropped();

    // Messages in the spool that the broker has not acknowledged.
    std::uint64_t Unacknowledged() const { return appended_ - acknowledgedBefore_; }

    // Removes the segments when every message is acknowledged, and releases the folder; what is
    // left stays for the next run.
    std::error_code Close();

    const std::filesystem::path& Folder() const { return folder_; }

  private:
    struct Segment {
        std::uint64_t number = 0;
        std::uint64_t firstSequence = 0;
        std::uint64_t count = 0;
        std::uint64_t bytes = 0;
    };

    std::filesystem::path SegmentPath(std::uint64_t number) const;
    std::error_code TakeUpSegment(std::uint64_t number);
    std::error_code StartSegment();
    void DropOldestWhileFull();
    void RemoveAcknowledgedSegments();
    void RemoveFront();
    std::error_code TrimAcknowledgedFront();
    std::error_code OpenReadingAt(std::uint64_t sequence);

    std::filesystem::path folder_;
    system::UniqueFd lock_;
    std::uint64_t limit_ = 0;
    std::uint64_t segmentLimit_ = 0;
    std::deque<Segment> segments_;
    std::uint64_t bytes_ = 0;
    system::UniqueFd writing_;  // the last segment, for appending

    std::uint64_t appended_ = 0;            // sequences below it are in, or were
    std::uint64_t acknowledgedBefore_ = 0;  // every sequence below it is acknowledged
    std::set<std::uint64_t> acknowledgedAhead_;
    std::uint64_t sendNext_ = 0;
    std::uint64_t dropped_ = 0;

    system::UniqueFd reading_;  // the segment that holds sendNext_, at its record
    std::uint64_t readingSegment_ = 0;
    std::uint64_t readingSequence_ = 0;  // the record reading_ stands at
};

}  // namespace tarvik::mqtt
