/*
 * Decodes argv from the local 8-bit encoding, keeping its order.
 */
#include "ui/command_line_arguments.h"

namespace tarvik::ui {

QStringList CommandLineArguments(int argc, char** argv) {
    QStringList arguments;
    // An argc of 0 yields an empty list.
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

}  // namespace tarvik::ui
