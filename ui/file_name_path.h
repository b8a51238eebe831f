#pragma once

#include <QString>
#include <filesystem>

namespace tarvik::ui {

// A file name from a dialog or the command line as the system's path, in the encoding Qt uses
// for file names, so a name that is not valid in the locale still reaches its file.
std::filesystem::path ToPath(const QString& name);

// A path as a message or a dialog names it: the other way round.
QString PathText(const std::filesystem::path& path);

}  // namespace tarvik::ui
