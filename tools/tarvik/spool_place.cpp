#include "tools/tarvik/spool_place.h"

#include "system/printable_text.h"
#include "system/utf8_path.h"

namespace tarvik::cli {

std::optional<std::filesystem::path> DefaultSpoolFolder(const std::string& clientId,
                                                        const char* xdgStateHome,
                                                        const char* home) {
    // A client identifier given on the command line names a folder only in its plain letters.
    std::string name;
    for (const char c : clientId) {
        name += system::IsAsciiLetterOrDigit(c) || c == '-' || c == '_' ? c : '_';
    }
    // Only an absolute state folder counts; a relative one would move with the working folder.
    if (xdgStateHome != nullptr && xdgStateHome[0] == '/') {
        return system::PathFromUtf8(xdgStateHome) / "tarvik" / "spool" / name;
    }
    if (home != nullptr && home[0] != '\0') {
        return system::PathFromUtf8(home) / ".local" / "state" / "tarvik" / "spool" / name;
    }
    return std::nullopt;
}

}  // namespace tarvik::cli
