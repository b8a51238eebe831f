#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvik::trace {

// The file a name chosen in a file dialog stands for: ".csv" appended when it has no extension.
std::filesystem::path ReportLogPath(const std::filesystem::path& chosen);

// Status pane 4 without a live record file.
inline constexpr std::string_view kNoRecordPaneText = "No Record";

// Status pane 4 with a live record file: the name as chosen, without folder and without the
// appended ".csv".
std::string RecordFilePaneText(const std::filesystem::path& chosen);

}  // namespace tarvik::trace
