#include "tools/tarvik/program_arguments.h"

namespace tarvik::cli {

// The arguments come as the user's terminal typed them, which we take as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

}  // namespace tarvik::cli
