#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <system_error>

#include "ui/prompts.h"

class QWidget;

// The file questions and file messages of New, Open, Save and Record file.
namespace tarvik::trace {

// A report log the user chose to write: the name as chosen, and the file it stands for.
struct ChosenReportLog {
    std::filesystem::path chosen;
    std::filesystem::path path;
};

// The save dialog, also for the other CSV files Quavern writes. The dialog asked before replacing
// the name as chosen; when ".csv" is appended and reaches an existing file, this asks too. None
// when the user cancels either.
std::optional<ChosenReportLog> AskReportLogToWrite(ui::Prompts& prompts, QWidget* owner);

// The open dialog; none when the user cancels.
std::optional<std::filesystem::path> AskReportLogToOpen(ui::Prompts& prompts, QWidget* owner);

// What Open tells when it cannot read `path`: "Cannot open <file>\n<reason>".
QString OpenFailureText(const std::filesystem::path& path, std::error_code error);

// Tells that `path` failed and why, with the stop icon: "`what` <file>\n<reason>".
void ShowReportLogFailure(ui::Prompts& prompts, QWidget* owner, const QString& caption,
                          const QString& what, const std::filesystem::path& path,
                          std::error_code error);

}  // namespace tarvik::trace
