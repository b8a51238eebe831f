#include <unistd.h>

#include "tools/tarvik/program_arguments.h"

namespace tarvik::cli {

// The arguments come as the user's terminal typed them, which we take as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

// POSIX has no text mode: bytes pass as they are.
int StandardOutputForBytes() {
    return STDOUT_FILENO;
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace tarvik::cli
