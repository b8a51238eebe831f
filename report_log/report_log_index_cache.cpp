/*
 * Stores an IndexedLog as a checksummed byte string and brings it back only if it still fits the
 * log. IndexCacheBytes writes the fields through Writer, and ParseIndexCache takes them through
 * Reader in the same order, so a change to the layout must be made on both sides. LoadIndexCache
 * tries the candidate places in turn and also asks IndexIsCurrent, as parsing alone does not look
 * at the log. LoadOrIndexReportLog ties it together: a usable cache ends the work, otherwise the
 * log is indexed and the result saved.
 */
#include "report_log/report_log_index_cache.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "report_log/whole_file_write.h"
#include "system/bounded_file_read.h"
#include "system/fnv_hash.h"
#include "system/utf8_path.h"

namespace tarvik::report_log {

namespace {

constexpr std::string_view kMagic = "TRKOVIDX";
constexpr std::uint32_t kVersion = 1;
// Far beyond the cache of a month-long log; a larger file is none of ours.
constexpr std::size_t kLargestCache = 512u << 20;

// Values are copied into the cache as they lie in memory, so the byte order of the machine is the
// byte order of the file.
static_assert(std::endian::native == std::endian::little, "the cache is written little-endian");

class Writer {
  public:
    template <typename T>
    void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void PutText(std::string_view text) {
        // Sizes are written as 64 bits whatever the width of size_t, matching what TakeText and
        // TakeCount read.
        Put<std::uint64_t>(text.size());
        bytes_.append(text);
    }
    void PutRange(const ReportRange& range) {
        // The fields are put one by one, not the struct as a whole, so no padding bytes get into
        // the file or its checksum.
        for (const AxisRange& axis : range.axes) {
            Put(axis.min);
            Put(axis.max);
        }
    }
    template <typename T, typename PutOne>
    void PutAll(const std::vector<T>& values, PutOne putOne) {
        Put<std::uint64_t>(values.size());
        for (const T& value : values) {
            putOne(value);
        }
    }
    std::string Finish() {
        // The hash is taken before it is appended, so it covers everything but itself. The buffer
        // is then moved out, which makes this the last call on a Writer.
        system::FnvHash hash;
        hash.Add(bytes_);
        Put(hash.Value());
        return std::move(bytes_);
    }

  private:
    std::string bytes_;
};

// Reads what Writer wrote; every take fails once the bytes run out.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    template <typename T>
    bool Take(T& value) {
        if (bytes_.size() < sizeof value) {
            return false;
        }
        // The bytes may lie at any address, so the value is copied out rather than read through a
        // cast pointer.
        std::memcpy(&value, bytes_.data(), sizeof value);
        bytes_.remove_prefix(sizeof value);
        return true;
    }
    bool TakeText(std::string& text) {
        std::uint64_t size = 0;
        // The size is checked against the bytes left before the text is copied, so a false size
        // fails here. On failure the size itself has already been consumed; callers give up on the
        // first failed take.
        if (!Take(size) || size > bytes_.size()) {
            return false;
        }
        text = bytes_.substr(0, static_cast<std::size_t>(size));
        bytes_.remove_prefix(static_cast<std::size_t>(size));
        return true;
    }
    bool TakeRange(ReportRange& range) {
        for (AxisRange& axis : range.axes) {
            if (!Take(axis.min) || !Take(axis.max)) {
                return false;
            }
        }
        return true;
    }
    // A count of items of at least `itemBytes` each: never more than the bytes could hold.
    bool TakeCount(std::size_t itemBytes, std::size_t& count) {
        std::uint64_t value = 0;
        // Dividing avoids the overflow that multiplying a huge count could cause. With 20 bytes
        // left and 8-byte items, a count of 2 passes and 3 fails, so a damaged count cannot lead
        // to a giant resize.
        if (!Take(value) || value > bytes_.size() / itemBytes) {
            return false;
        }
        count = static_cast<std::size_t>(value);
        return true;
    }
    bool AtEnd() const { return bytes_.empty(); }

  private:
    std::string_view bytes_;
};

// Takes the parts in the order IndexCacheBytes puts them. It checks only that the bytes suffice;
// whether the parts agree with each other is left to ReportLogIndex::FromParts.
bool TakeIndexParts(Reader& in, ReportLogIndex::Parts& parts) {
    std::size_t count = 0;
    if (!in.Take(parts.reports) || !in.TakeCount(8, count)) {
        return false;
    }
    parts.offsets.resize(count);
    for (std::uint64_t& offset : parts.offsets) {
        // The result needs no look: TakeCount has made sure that 8 bytes remain for each offset.
        in.Take(offset);
    }
    if (!in.TakeCount(12, count)) {
        return false;
    }
    parts.groups.resize(count);
    for (ReportRange& range : parts.groups) {
        // Should the bytes run out here, a failed take leaves the short rest in place, so the take
        // of the partial range below fails as well.
        in.TakeRange(range);
    }
    // A block is two 64-bit numbers, hence 16 bytes an item.
    if (!in.TakeRange(parts.partial) || !in.TakeCount(16, count)) {
        return false;
    }
    parts.blocks.resize(count);
    for (IndexedBlock& block : parts.blocks) {
        in.Take(block.first);
        in.Take(block.count);
    }
    if (!in.TakeCount(8, count)) {
        return false;
    }
    parts.secondMarks.resize(count);
    bool complete = true;
    for (std::uint64_t& mark : parts.secondMarks) {
        // Keeping only the last result is enough, since once a take fails for want of bytes, each
        // later one of the same size fails too. With no marks, complete stays true.
        complete = in.Take(mark);
    }
    return complete;
}

bool IsSymbolicLink(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status looks at the link itself, not at its target. A path that does not exist is no
    // link, so a first save can go ahead.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::string IndexCacheBytes(const std::filesystem::path& log, const IndexedLog& indexed) {
    Writer out;
    for (const char byte : kMagic) {
        out.Put(byte);
    }
    out.Put(kVersion);
    out.PutText(system::Utf8FromPath(log));
    out.Put(indexed.indexedBytes);
    out.Put(indexed.size);
    out.Put(indexed.modified);
    out.Put(indexed.headHash);
    out.Put(indexed.resumeHash);
    const ReportLogIndex::Parts parts = indexed.index.TakeParts();
    out.Put(parts.reports);
    out.PutAll(parts.offsets, [&](std::uint64_t offset) { out.Put(offset); });
    out.PutAll(parts.groups, [&](const ReportRange& range) { out.PutRange(range); });
    out.PutRange(parts.partial);
    out.PutAll(parts.blocks, [&](const IndexedBlock& block) {
        out.Put(block.first);
        out.Put(block.count);
    });
    out.PutAll(parts.secondMarks, [&](std::uint64_t mark) { out.Put(mark); });
    return out.Finish();
}

std::optional<IndexedLog> ParseIndexCache(std::string_view bytes,
                                          const std::filesystem::path& log) {
    constexpr std::size_t kChecksumBytes = sizeof(std::uint64_t);
    // The length check comes first because the body and the checksum are cut out below by
    // subtracting from the size.
    if (bytes.size() < kMagic.size() + kChecksumBytes || !bytes.starts_with(kMagic)) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
    system::FnvHash hash;
    hash.Add(body);
    std::uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + body.size(), kChecksumBytes);
    if (checksum != hash.Value()) {
        return std::nullopt;
    }

    Reader in(body.substr(kMagic.size()));
    std::uint32_t version = 0;
    std::string name;
    IndexedLog indexed;
    ReportLogIndex::Parts parts;
    // The order of the tests is the order of the fields, and the chain stops at the first
    // mismatch, so another version's layout is not read further. AtEnd refuses bytes left over
    // after the last part.
    if (!in.Take(version) || version != kVersion || !in.TakeText(name) ||
        name != system::Utf8FromPath(log) || !in.Take(indexed.indexedBytes) ||
        !in.Take(indexed.size) || !in.Take(indexed.modified) || !in.Take(indexed.headHash) ||
        !in.Take(indexed.resumeHash) || !TakeIndexParts(in, parts) || !in.AtEnd()) {
        return std::nullopt;
    }
    // Every offset must lie inside the part of the file that was read.
    if (!parts.offsets.empty() && parts.offsets.back() >= indexed.indexedBytes) {
        return std::nullopt;
    }
    // FromParts requires rising offsets, which is what lets the test of the last offset above
    // stand for all of them.
    std::optional<ReportLogIndex> index = ReportLogIndex::FromParts(std::move(parts));
    if (!index) {
        return std::nullopt;
    }
    indexed.index = std::move(*index);
    return indexed;
}

std::optional<IndexedLog> LoadIndexCache(const std::filesystem::path& log,
                                         const IndexCachePlaces& places) {
    std::vector<std::filesystem::path> candidates{places.beside};
    if (places.userCache) {
        candidates.push_back(*places.userCache);
    }
    for (const std::filesystem::path& place : candidates) {
        std::string problem;
        const std::optional<std::string> bytes = system::ReadBoundedRegularFile(
            system::Utf8FromPath(place), kLargestCache, "cache", problem);
        // A place that cannot be read is a miss, not an error, and its message is dropped.
        if (!bytes) {
            continue;
        }
        std::optional<IndexedLog> indexed = ParseIndexCache(*bytes, log);
        // A cache that parses but is out of date does not end the search, as the next place may
        // hold a newer one.
        if (indexed && IndexIsCurrent(log, *indexed)) {
            return indexed;
        }
    }
    return std::nullopt;
}

std::error_code SaveIndexCache(const std::filesystem::path& log, const IndexCachePlaces& places,
                               const IndexedLog& indexed) {
    const std::string bytes = IndexCacheBytes(log, indexed);
    // This is the answer if the place beside the log is a link and there is no user cache to turn
    // to.
    std::error_code error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    if (!IsSymbolicLink(places.beside)) {
        error = WriteWholeFile(places.beside, system::ExistingFile::Replace, bytes);
    }
    if (!error || !places.userCache) {
        return error;
    }
    // Its error is not looked at; the write below decides the result.
    std::filesystem::create_directories(places.userCache->parent_path(), error);
    if (IsSymbolicLink(*places.userCache)) {
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    }
    return WriteWholeFile(*places.userCache, system::ExistingFile::Replace, bytes);
}

std::error_code LoadOrIndexReportLog(const std::filesystem::path& log,
                                     const IndexCachePlaces& places, IndexedLog& indexed,
                                     std::stop_token stop, const IndexProgress& progress,
                                     system::Utf16LineReader::HeldFile held) {
    // A hit returns without calling progress or looking at stop or held.
    if (std::optional<IndexedLog> cached = LoadIndexCache(log, places)) {
        indexed = std::move(*cached);
        return {};
    }
    // On a miss, indexed goes in as the caller left it, so the pass may resume from an index
    // already held there.
    if (const std::error_code error = IndexReportLog(log, indexed, stop, progress, held)) {
        return error;
    }
    static_cast<void>(SaveIndexCache(log, places, indexed));  // slower next time, no more
    return {};
}

}  // namespace tarvik::report_log
