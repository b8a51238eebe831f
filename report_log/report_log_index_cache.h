#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>

#include "report_log/index_cache_places.h"
#include "report_log/report_log_indexing.h"

namespace tarvik::report_log {

// The overview cache of a report log: the index with what names the log (its whole path, size
// and modification time), then a checksum of all before it.
std::string IndexCacheBytes(const std::filesystem::path& log, const IndexedLog& indexed);

// The index in `bytes` when they are a cache of this program's version, pass their checksum,
// name `log` and hold an index whose parts fit together and into the file; otherwise none. The
// log's present size and time are not asked here.
std::optional<IndexedLog> ParseIndexCache(std::string_view bytes, const std::filesystem::path& log);

// The cached index of the log as it is now, from the first place that has a valid one.
std::optional<IndexedLog> LoadIndexCache(const std::filesystem::path& log,
                                         const IndexCachePlaces& places);

// Keeps the index beside the log, or where that cannot be written in the user's cache folder;
// through a temporary file and a rename, never over a symbolic link. The last failure when
// neither place took it.
std::error_code SaveIndexCache(const std::filesystem::path& log, const IndexCachePlaces& places,
                               const IndexedLog& indexed);

// The index of the log from a valid cache, else made in one pass and cached (a cache that
// cannot be written is no failure). Fails as IndexReportLog does.
std::error_code LoadOrIndexReportLog(
    const std::filesystem::path& log, const IndexCachePlaces& places, IndexedLog& indexed,
    std::stop_token stop = {}, const IndexProgress& progress = {},
    system::Utf16LineReader::HeldFile held = system::Utf16LineReader::HeldFile::Read);

}  // namespace tarvik::report_log
