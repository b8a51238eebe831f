#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/tool_outcome.h"

// Runs the built tarvik from a test under the emulated-hidraw host.
namespace tarvik::testing {

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs tarvik with `arguments` after the command words of `prefix` (such as "env", "HOME=/x"),
// which run it; standard error joins standard output.
inline ToolOutcome RunTarvik(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& prefix = {}) {
    std::string command;
    for (const std::string& word : prefix) {
        command += ShellQuoted(word) + " ";
    }
    command += ShellQuoted(TARVIK_EXECUTABLE);
    for (const std::string& argument : arguments) {
        command += " " + ShellQuoted(argument);
    }
    ToolOutcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> chunk;
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
        outcome.out.append(chunk.data(), n);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace tarvik::testing
