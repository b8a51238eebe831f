#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvik::cli {

// Where publish keeps its spool unless --spool-dir says: $XDG_STATE_HOME/tarvik/spool/CLIENT,
// else ~/.local/state/tarvik/spool/CLIENT, one folder per client identifier, so that the next run
// with the same sensors takes up what an earlier one could not send. None when the environment
// names no such place. `xdgStateHome` and `home` are the variables' values (null when unset).
std::optional<std::filesystem::path> DefaultSpoolFolder(const std::string& clientId,
                                                        const char* xdgStateHome, const char* home);

}  // namespace tarvik::cli
