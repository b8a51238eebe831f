#pragma once

#include <string>
#include <vector>

// What the program starts with, as the system gives it: the seam of tarvik's start.
namespace tarvik::cli {

// The command line's arguments after the program name, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard output's descriptor, made to pass bytes as they are: the lines tarvik writes end in
// a line feed alone, which a Windows text mode would write as CR LF.
int StandardOutputForBytes();

// Whether standard error is a terminal, where a progress line may show.
bool StandardErrorIsTerminal();

// Whether standard output is a terminal, which binary output would garble.
bool StandardOutputIsTerminal();

}  // namespace tarvik::cli
