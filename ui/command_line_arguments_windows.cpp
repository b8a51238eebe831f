/*
 * Splits the process's wide command line into a list of Qt strings.
 */
#include <windows.h>

#include <shellapi.h>

#include "ui/command_line_arguments.h"

namespace tarvik::ui {

QStringList CommandLineArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    QStringList arguments;
    // A failed split gives null: the loop is skipped and the list stays empty, without a program
    // name.
    for (int i = 0; words != nullptr && i < count; ++i) {
        arguments.append(QString::fromWCharArray(words[i]));
    }
    ::LocalFree(words);
    return arguments;
}

}  // namespace tarvik::ui
