#pragma once

#include <string>
#include <vector>

namespace tarvik::cli {

// The command line's arguments after the program name, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace tarvik::cli
