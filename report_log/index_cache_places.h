#pragma once

#include <filesystem>
#include <optional>

namespace tarvik::report_log {

// Where the overview cache of a report log may be kept: first beside the log, a hidden file;
// else in the user's cache folder, named by the log's whole path.
struct IndexCachePlaces {
    std::filesystem::path beside;
    std::optional<std::filesystem::path> userCache;
};

// `userCacheFolder` is UserCacheFolder()'s, or another for tests.
IndexCachePlaces IndexCachePlacesOf(const std::filesystem::path& log,
                                    const std::optional<std::filesystem::path>& userCacheFolder);

// The user's cache folder for this program: $XDG_CACHE_HOME/tarvik, else ~/.cache/tarvik; on
// Windows %LOCALAPPDATA%\tarvik\cache. None when the environment names no such place.
std::optional<std::filesystem::path> UserCacheFolder();

// The same from the variables' values (null when unset).
std::optional<std::filesystem::path> UserCacheFolder(const char* xdgCacheHome, const char* home);

}  // namespace tarvik::report_log
