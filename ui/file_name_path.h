#pragma once

#include <QString>
#include <filesystem>

namespace tarvik::ui {

// A file name from a dialog or the command line as the system's path, in the encoding Qt uses
// for file names, so a name that is not valid in the locale still reaches its file.
std::filesystem::path ToPath(const QString& name);

}  // namespace tarvik::ui
