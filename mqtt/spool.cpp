/*
 * Keeps messages on disk until they are acknowledged, in numbered segment files that grow at the
 * back and are deleted at the front. Append gives a message the next sequence number, NextToSend
 * reads in that order, and Acknowledge moves `acknowledgedBefore_` up and lets whole segments go.
 * Sequence numbers are not stored: Open counts them out from the records it finds, so they hold
 * for one run. Past the size limit the oldest segment is dropped, acknowledged or not. Open comes
 * first and takes a lock, which Close gives back after tidying up.
 */
#include "mqtt/spool.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "system/file_ops.h"
#include "system/fnv_hash.h"
#include "system/system_files.h"

namespace tarvik::mqtt {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSegmentExtension = ".spool";
constexpr std::size_t kHeaderSize = 16;
constexpr char kMagic = 'T';
constexpr unsigned char kRetained = 1;
// Far above any batch; a length beyond it marks a damaged record.
constexpr std::uint32_t kLongestPayload = 16U << 20U;
// Segments small enough that dropping one gives room, large enough to be few.
constexpr std::uint64_t kSegmentsPerLimit = 8;
constexpr std::uint64_t kSmallestSegment = 8U << 10U;

// The flags go into the hash too, so a changed retain bit is noticed like a changed text.
std::uint64_t Hash(char flags, std::string_view topic, std::string_view payload) {
    system::FnvHash hash;
    hash.Add(std::string_view(&flags, 1));
    hash.Add(topic);
    hash.Add(payload);
    return hash.Value();
}

void PutLittleEndian(char* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xffU);
    }
}

std::uint64_t GetLittleEndian(const char* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        // Starts from the highest byte, so 02 01 gives 0x0102. The cast keeps a byte of 0x80 or
        // more from being sign-extended over the others.
        value = (value << 8U) | static_cast<unsigned char>(at[i]);
    }
    return value;
}

// Reads exactly `size` bytes; false at the end of the file or on a failure (in `error`).
bool ReadExactly(int fd, char* buffer, std::size_t size, std::error_code& error) {
    return system::ReadFully(fd, buffer, size, error) == static_cast<std::ptrdiff_t>(size);
}

// One record at the reader's place; false at the end, at a damaged or cut-off record, or on a
// failure (in `error`).
// The header: the magic byte, the flags, the topic's length (2 bytes), the payload's (4), a hash
// of flags, topic and payload (8), little-endian.
bool ReadRecord(int fd, SpooledMessage& message, std::error_code& error) {
    std::array<char, kHeaderSize> header{};
    if (!ReadExactly(fd, header.data(), header.size(), error) || header[0] != kMagic ||
        (static_cast<unsigned char>(header[1]) & ~kRetained) != 0) {
        return false;
    }
    std::string& topic = message.topic;
    std::string& payload = message.payload;
    message.retain = header[1] != 0;
    const auto topicSize = static_cast<std::size_t>(GetLittleEndian(header.data() + 2, 2));
    const auto payloadSize = GetLittleEndian(header.data() + 4, 4);
    // Checked before the resize, so a damaged length cannot ask for gigabytes; the topic's two
    // bytes cannot say more than 65535.
    if (payloadSize > kLongestPayload) {
        return false;
    }
    topic.resize(topicSize);
    payload.resize(static_cast<std::size_t>(payloadSize));
    return ReadExactly(fd, topic.data(), topic.size(), error) &&
           ReadExactly(fd, payload.data(), payload.size(), error) &&
           GetLittleEndian(header.data() + 8, 8) == Hash(header[1], topic, payload);
}

std::string Record(std::string_view topic, std::string_view payload, bool retain) {
    std::string record(kHeaderSize, '\0');
    record[0] = kMagic;
    record[1] = static_cast<char>(retain ? kRetained : 0);
    // The sizes are cut to 2 and 4 bytes without a check here; Append has already refused longer
    // ones.
    PutLittleEndian(record.data() + 2, topic.size(), 2);
    PutLittleEndian(record.data() + 4, payload.size(), 4);
    PutLittleEndian(record.data() + 8, Hash(record[1], topic, payload), 8);
    record.append(topic);
    record.append(payload);
    return record;
}

std::error_code WriteRecord(int fd, std::string_view topic, std::string_view payload, bool retain) {
    std::size_t written = 0;
    return system::WriteAll(system::SystemFileOps(), fd, Record(topic, payload, retain), written);
}

std::uint64_t RecordSize(const SpooledMessage& message) {
    return kHeaderSize + message.topic.size() + message.payload.size();
}

}  // namespace

fs::path Spool::SegmentPath(std::uint64_t number) const {
    char name[32];
    // Sixteen hex digits hold any 64-bit number, and the zeros in front make name order equal
    // number order.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(number));
    return folder_ / (std::string(name) + std::string(kSegmentExtension));
}

std::error_code Spool::Open(const fs::path& folder, std::uint64_t limitBytes) {
    folder_ = folder;
    limit_ = limitBytes;
    // An eighth of the limit, but no less than 8 KiB: a limit of 1 MiB gives segments of 128 KiB,
    // one of 32 KiB gives 8 KiB.
    segmentLimit_ = std::max(limitBytes / kSegmentsPerLimit, kSmallestSegment);
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        return error;
    }
    const fs::path lockPath = folder_ / "lock";
    lock_ = system::OpenFile(lockPath, system::FileOpening::AppendNew, error);
    if (error == std::errc::file_exists) {
        lock_ = system::OpenFile(lockPath, system::FileOpening::AppendExisting, error);
    }
    if (error) {
        return error;
    }
    // Locked before any segment is read, as taking segments up may cut or delete files that
    // another holder of the folder is still writing.
    if ((error = system::LockFile(lock_.Get(), system::FileLock::Exclusive))) {
        lock_.Reset();
        return error;
    }

    std::vector<std::uint64_t> numbers;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        std::uint64_t number = 0;
        // This wraps round for a name shorter than the extension; the size test below comes before
        // any use of it.
        const std::size_t digits = name.size() - kSegmentExtension.size();
        if (name.size() > kSegmentExtension.size() && name.ends_with(kSegmentExtension) &&
            std::from_chars(name.data(), name.data() + digits, number, 16).ptr ==
                name.data() + digits) {
            numbers.push_back(number);
        }
    }
    if (error) {
        return error;
    }
    // A directory lists its files in no set order, while TakeUpSegment numbers records in the
    // order of its calls.
    std::ranges::sort(numbers);
    for (const std::uint64_t number : numbers) {
        if ((error = TakeUpSegment(number))) {
            return error;
        }
    }
    // The last segment is written on; if it is already full, the next Append starts another.
    if (!segments_.empty()) {
        writing_ = system::OpenFile(SegmentPath(segments_.back().number),
                                    system::FileOpening::AppendExisting, error);
    }
    return error;
}

std::error_code Spool::TakeUpSegment(std::uint64_t number) {
    const fs::path path = SegmentPath(number);
    std::error_code error;
    system::UniqueFd fd = system::OpenFile(path, system::FileOpening::Read, error);
    if (error) {
        return error;
    }
    // The first sequence is the count of records taken up so far: segments of 3 and 2 records
    // start at 0 and 3, and `appended_` ends at 5.
    Segment segment{number, appended_, 0, 0};
    SpooledMessage message;
    while (ReadRecord(fd.Get(), message, error)) {
        ++segment.count;
        segment.bytes += RecordSize(message);
    }
    // Tells a failed read from damage, so that an I/O error does not lead to the cut below.
    if (error) {
        return error;
    }
    system::FileFacts facts;
    if ((error = system::FactsOfOpenFile(fd.Get(), facts))) {
        return error;
    }
    if (facts.size != segment.bytes) {
        // What a crash cut off, or damage: the records before it stay.
        const system::UniqueFd writable =
            system::OpenFile(path, system::FileOpening::AppendExisting, error);
        if (error || (error = system::SystemFileOps().Truncate(writable.Get(), segment.bytes))) {
            return error;
        }
    }
    // Leaves no empty segment in the list, which would answer for no sequence number.
    if (segment.count == 0) {
        fs::remove(path, error);
        return error;
    }
    segments_.push_back(segment);
    bytes_ += segment.bytes;
    appended_ += segment.count;
    return {};
}

std::error_code Spool::StartSegment() {
    const std::uint64_t number = segments_.empty() ? 0 : segments_.back().number + 1;
    std::error_code error;
    system::UniqueFd fd =
        system::OpenFile(SegmentPath(number), system::FileOpening::AppendNew, error);
    if (error) {
        return error;
    }
    // Replaced only after the new file is open, so a failure leaves the spool as it was.
    writing_ = std::move(fd);
    segments_.push_back({number, appended_, 0, 0});
    return {};
}

std::error_code Spool::Append(std::string_view topic, std::string_view payload, bool retain) {
    if (topic.size() > 0xffff || payload.size() > kLongestPayload) {
        return std::make_error_code(std::errc::message_size);
    }
    // The size is checked before the write, so a segment can pass its limit by up to one record.
    // `writing_` is closed when an earlier torn write could not be taken back.
    if (segments_.empty() || segments_.back().bytes >= segmentLimit_ || !writing_.IsOpen()) {
        if (std::error_code error = StartSegment()) {
            return error;
        }
    }
    const std::string record = Record(topic, payload, retain);
    std::size_t written = 0;
    if (std::error_code error =
            system::WriteAll(system::SystemFileOps(), writing_.Get(), record, written)) {
        // A record cut off would hide every one after it: take it back, or write no more here.
        Segment& last = segments_.back();
        // `last.bytes` counts complete records, so it is the place to cut back to. If the cut
        // fails, closing the file sends the next Append to a new segment, and TakeUpSegment cuts
        // the torn end at the next Open.
        if (written > 0 &&
            system::SystemFileOps().Truncate(writing_.Get(), last.bytes) != std::error_code()) {
            writing_.Reset();
        }
        return error;
    }
    // Counted after the whole record is written, so NextToSend does not reach for one half
    // written.
    Segment& last = segments_.back();
    ++last.count;
    last.bytes += record.size();
    bytes_ += record.size();
    ++appended_;
    DropOldestWhileFull();
    return {};
}

void Spool::RemoveFront() {
    const Segment front = segments_.front();
    const std::uint64_t end = front.firstSequence + front.count;
    if (readingSegment_ == front.number) {
        reading_.Reset();
    }
    std::error_code ignored;
    fs::remove(SegmentPath(front.number), ignored);
    bytes_ -= front.bytes;
    segments_.pop_front();
    // Messages not yet acknowledged are lost with the file and counted. If it held 0 to 4, with
    // `acknowledgedBefore_` at 2 and 3 acknowledged ahead, then 2 and 4 count as dropped and
    // `acknowledgedBefore_` becomes 5.
    if (end > acknowledgedBefore_) {
        for (std::uint64_t sequence = acknowledgedBefore_; sequence < end; ++sequence) {
            if (acknowledgedAhead_.erase(sequence) == 0) {
                ++dropped_;
            }
        }
        acknowledgedBefore_ = end;
    }
    // Dropped messages that were never sent are passed over, as their file is gone.
    sendNext_ = std::max(sendNext_, end);
}

void Spool::DropOldestWhileFull() {
    // The last segment stays because Append is writing to it, so it may exceed the limit on its
    // own.
    while (bytes_ > limit_ && segments_.size() > 1) {
        RemoveFront();
    }
}

void Spool::RemoveAcknowledgedSegments() {
    // The last segment stays here too, even when all of it is acknowledged; Close deals with it.
    while (segments_.size() > 1 &&
           segments_.front().firstSequence + segments_.front().count <= acknowledgedBefore_) {
        RemoveFront();
    }
}

std::error_code Spool::OpenReadingAt(std::uint64_t sequence) {
    const auto segment = std::ranges::find_if(segments_, [&](const Segment& s) {
        return sequence >= s.firstSequence && sequence < s.firstSequence + s.count;
    });
    if (segment == segments_.end()) {
        return std::make_error_code(std::errc::no_message);
    }
    std::error_code error;
    reading_ = system::OpenFile(SegmentPath(segment->number), system::FileOpening::Read, error);
    if (error) {
        return error;
    }
    readingSegment_ = segment->number;
    readingSequence_ = segment->firstSequence;
    SpooledMessage skipped;
    // Records vary in length and have no index, so the place is found by reading past those before
    // it: in a segment starting at 10, message 12 costs two extra reads.
    while (readingSequence_ < sequence) {
        if (!ReadRecord(reading_.Get(), skipped, error)) {
            reading_.Reset();
            return error ? error : std::make_error_code(std::errc::bad_message);
        }
        ++readingSequence_;
    }
    return {};
}

std::optional<SpooledMessage> Spool::NextToSend(std::error_code& error) {
    error.clear();
    // None without an error means that everything appended has been handed out.
    if (sendNext_ >= appended_) {
        return std::nullopt;
    }
    // The open reader goes on if it stands at the wanted message and its segment has not run out.
    // At a segment's end, or after ResendUnacknowledged moved back, it is opened anew.
    const bool inPlace =
        reading_.IsOpen() && readingSequence_ == sendNext_ &&
        std::ranges::any_of(segments_, [&](const Segment& s) {
            return s.number == readingSegment_ && sendNext_ < s.firstSequence + s.count;
        });
    if (!inPlace && (error = OpenReadingAt(sendNext_))) {
        return std::nullopt;
    }
    SpooledMessage message;
    message.sequence = sendNext_;
    if (!ReadRecord(reading_.Get(), message, error)) {
        // `sendNext_` does not move on a failure, so the next call opens the segment again and
        // tries the same message.
        reading_.Reset();
        if (!error) {
            error = std::make_error_code(std::errc::bad_message);
        }
        return std::nullopt;
    }
    ++readingSequence_;
    ++sendNext_;
    return message;
}

void Spool::Acknowledge(std::uint64_t sequence) {
    // Repeats, and late acknowledgements of dropped messages, lie below `acknowledgedBefore_` and
    // are ignored.
    if (sequence < acknowledgedBefore_ || sequence >= appended_) {
        return;
    }
    acknowledgedAhead_.insert(sequence);
    // Acknowledgements may come out of order. With `acknowledgedBefore_` at 4, those for 6 and 5
    // wait in the set; the one for 4 then moves it to 7.
    while (!acknowledgedAhead_.empty() && *acknowledgedAhead_.begin() == acknowledgedBefore_) {
        acknowledgedAhead_.erase(acknowledgedAhead_.begin());
        ++acknowledgedBefore_;
    }
    RemoveAcknowledgedSegments();
}

void Spool::ResendUnacknowledged() {
    // Goes back to the first gap, so messages acknowledged ahead of it are sent again too.
    sendNext_ = acknowledgedBefore_;
}

std::uint64_t Spool::TakeDropped() {
    return std::exchange(dropped_, 0);
}

std::error_code Spool::TrimAcknowledgedFront() {
    // Needs a segment in the list; Close calls this while messages are still unacknowledged.
    const Segment& front = segments_.front();
    if (acknowledgedBefore_ <= front.firstSequence) {
        return {};
    }
    const fs::path path = SegmentPath(front.number);
    const fs::path trimmed = folder_ / "trimmed.part";
    std::error_code error;
    // A copy left by an interrupted run would make AppendNew fail. Its name lacks the segment
    // extension, so Open does not take it up.
    fs::remove(trimmed, error);
    system::UniqueFd in = system::OpenFile(path, system::FileOpening::Read, error);
    if (error) {
        return error;
    }
    system::UniqueFd out = system::OpenFile(trimmed, system::FileOpening::AppendNew, error);
    if (error) {
        return error;
    }
    SpooledMessage message;
    for (std::uint64_t sequence = front.firstSequence; sequence < front.firstSequence + front.count;
         ++sequence) {
        if (!ReadRecord(in.Get(), message, error)) {
            return error ? error : std::make_error_code(std::errc::bad_message);
        }
        // Acknowledged records are read but not copied: from a segment of 5 to 9 with
        // `acknowledgedBefore_` at 7, the copy gets 7, 8 and 9.
        if (sequence >= acknowledgedBefore_ &&
            (error = WriteRecord(out.Get(), message.topic, message.payload, message.retain))) {
            return error;
        }
    }
    // A failure up to here leaves the segment whole, as the rename puts the copy in its place only
    // once it is complete and closed.
    if ((error = out.Close())) {
        return error;
    }
    fs::rename(trimmed, path, error);
    return error;
}

std::error_code Spool::Close() {
    std::error_code error;
    writing_.Reset();
    reading_.Reset();
    if (Unacknowledged() == 0) {
        for (const Segment& segment : segments_) {
            fs::remove(SegmentPath(segment.number), error);
        }
        segments_.clear();
        bytes_ = 0;
    } else {
        // What the broker has must not go again with the next run.
        RemoveAcknowledgedSegments();
        error = TrimAcknowledgedFront();
    }
    // Released last, and after an error too: another run may open the folder from here on and must
    // not find its files still changing.
    lock_.Reset();
    return error;
}

}  // namespace tarvik::mqtt
