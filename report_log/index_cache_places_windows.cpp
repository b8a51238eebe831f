#include <cstdlib>

#include "report_log/index_cache_places.h"
#include "system/utf8_path.h"
#include "system/windows_text.h"

namespace tarvik::report_log {

std::optional<std::filesystem::path> UserCacheFolder() {
    // Read as UTF-16: the narrow environment is in the ANSI code page.
    const wchar_t* folder = _wgetenv(L"LOCALAPPDATA");
    if (folder == nullptr || folder[0] == L'\0') {
        return std::nullopt;
    }
    return system::PathFromUtf8(system::Utf8OfWide(folder)) / "tarvik" / "cache";
}

}  // namespace tarvik::report_log
