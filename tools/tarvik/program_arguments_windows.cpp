// shellapi.h needs windows.h's types first.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "system/windows_text.h"
#include "tools/tarvik/program_arguments.h"

namespace tarvik::cli {

// `argv` has passed through the ANSI code page, which loses every character outside it: the
// arguments are taken again from the command line as the system keeps it, in UTF-16.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return {argv + 1, argv + argc};
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(system::Utf8OfWide(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

// The C runtime opens standard output in text mode, which writes every LF as CR LF; the CSV
// and data lines promise LF alone. Without a stream for it (-2), descriptor 1 as ever.
int StandardOutputForBytes() {
    const int fd = _fileno(stdout);
    if (fd < 0) {
        return 1;
    }
    _setmode(fd, _O_BINARY);
    return fd;
}

bool StandardErrorIsTerminal() {
    const int fd = _fileno(stderr);
    return fd >= 0 && _isatty(fd) != 0;
}

bool StandardOutputIsTerminal() {
    const int fd = _fileno(stdout);
    return fd >= 0 && _isatty(fd) != 0;
}

}  // namespace tarvik::cli
