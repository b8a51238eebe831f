/*
 * Feeds the environment to the overload that chooses; getenv returns null for unset variables.
 */
#include <cstdlib>

#include "report_log/index_cache_places.h"

namespace tarvik::report_log {

std::optional<std::filesystem::path> UserCacheFolder() {
    return UserCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

}  // namespace tarvik::report_log
