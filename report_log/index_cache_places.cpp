/*
 * Works out where a log's overview cache may lie, from paths and variable values alone; no folder
 * is created here.
 */
#include "report_log/index_cache_places.h"

#include <cstdio>
#include <string>

#include "system/fnv_hash.h"
#include "system/utf8_path.h"

namespace tarvik::report_log {

IndexCachePlaces IndexCachePlacesOf(const std::filesystem::path& log,
                                    const std::optional<std::filesystem::path>& userCacheFolder) {
    IndexCachePlaces places;
    // The log /data/run.log gives /data/.run.log.overview.
    std::filesystem::path hidden(".");
    hidden += log.filename();
    hidden += ".overview";
    places.beside = log.parent_path() / hidden;
    if (userCacheFolder) {
        std::error_code error;
        // Made absolute so that a relative and a full path to one log can hash alike, and equal
        // file names in different folders differ. If that fails, the path is hashed as given.
        const std::filesystem::path whole = std::filesystem::absolute(log, error);
        system::FnvHash hash;
        hash.Add(system::Utf8FromPath(error ? log : whole));
        // Needs 30 characters: 9 for the prefix, 16 hex digits, 4 for the ending and the final
        // null.
        char name[40];
        std::snprintf(name, sizeof name, "overview-%016llx.bin",
                      static_cast<unsigned long long>(hash.Value()));
        places.userCache = *userCacheFolder / name;
    }
    return places;
}

std::optional<std::filesystem::path> UserCacheFolder(const char* xdgCacheHome, const char* home) {
    // Only an absolute cache folder counts; a relative one would move with the working folder.
    if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/') {
        return system::PathFromUtf8(xdgCacheHome) / "tarvik";
    }
    // Reached also when the cache variable is empty or relative.
    if (home != nullptr && home[0] != '\0') {
        return system::PathFromUtf8(home) / ".cache" / "tarvik";
    }
    return std::nullopt;
}

}  // namespace tarvik::report_log
