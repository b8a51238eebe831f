/*
 * Derives the log file's path and the status pane text from the chosen name. A name like "run.5"
 * already has an extension and stays unchanged.
 */
#include "trace/core/report_log_name.h"

namespace tarvik::trace {

std::filesystem::path ReportLogPath(const std::filesystem::path& chosen) {
    if (chosen.has_extension()) {
        return chosen;
    }
    std::filesystem::path path = chosen;
    path += ".csv";
    return path;
}

std::string RecordFilePaneText(const std::filesystem::path& chosen) {
    return "File: " + chosen.filename().string();
}

}  // namespace tarvik::trace
