#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvik::cli {

// Runs a program with exactly these arguments (the first names it, looked up on PATH), never
// through a shell, and waits for it. None when it ran and exited with 0; otherwise what went
// wrong, e.g. "cannot be started (No such file or directory)" or "exited with status 1".
std::optional<std::string> RunProgram(const std::vector<std::string>& argv);

}  // namespace tarvik::cli
