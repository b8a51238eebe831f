/*
 * Runs a program with the given arguments and waits for it to end. The result is empty for exit
 * status 0 only; any other end comes back as the rest of a sentence, to follow the program's name.
 */
#include "tools/tarvik/program_run.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tarvik::cli {

std::optional<std::string> RunProgram(const std::vector<std::string>& argv) {
    std::vector<char*> arguments;
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
    // posix_spawnp returns its error number rather than setting errno, so the text comes from the
    // return value.
    if (spawned != 0) {
        return std::string("cannot be started (") + std::strerror(spawned) + ")";
    }
    int status = 0;
    // A signal handled during the wait makes waitpid fail with EINTR; waiting again keeps the
    // child from being left unreaped.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::string("cannot be waited for (") + std::strerror(errno) + ")";
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return std::nullopt;
    }
    if (WIFSIGNALED(status)) {
        return "was ended by signal " + std::to_string(WTERMSIG(status));
    }
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace tarvik::cli
