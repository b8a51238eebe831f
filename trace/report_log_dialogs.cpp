/*
 * Turns names picked in the file dialogs into filesystem paths, and file errors into message text.
 * Both questions give nullopt on a cancel, so a caller goes on only when it holds a path. Both
 * failure functions word the reason through DescribeFileError; one returns the text, the other
 * shows it.
 */
#include "trace/report_log_dialogs.h"

#include "system/file_error_text.h"
#include "trace/application_title.h"
#include "trace/core/report_log_name.h"
#include "trace/file_prompts.h"
#include "ui/file_name_path.h"

namespace tarvik::trace {

namespace {

const ui::FileFilter kReportLogFilter{QStringLiteral("CSV (*.csv) "), QStringLiteral("*.csv")};

}  // namespace

std::optional<ChosenReportLog> AskReportLogToWrite(ui::Prompts& prompts, QWidget* owner) {
    const QString chosen = prompts.AskSaveFileName(owner, kReportLogFilter);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    const std::filesystem::path asChosen = ui::ToPath(chosen);
    // A name without an extension, such as "run1", becomes "run1.csv" here. The dialog asked only
    // about "run1", so the check below compares both names. Declining it returns the same nullopt
    // as a cancelled dialog.
    std::filesystem::path path = ReportLogPath(asChosen);
    if (!MayReplaceAppendedName(prompts, owner, chosen, ui::PathText(path),
                                QString::fromLatin1(kApplicationTitle))) {
        return std::nullopt;
    }
    return ChosenReportLog{asChosen, std::move(path)};
}

std::optional<std::filesystem::path> AskReportLogToOpen(ui::Prompts& prompts, QWidget* owner) {
    const QString chosen = prompts.AskOpenFileName(owner, kReportLogFilter);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    // The name is taken as chosen; only the save question appends an extension.
    return ui::ToPath(chosen);
}

QString OpenFailureText(const std::filesystem::path& path, std::error_code error) {
    return FileFailureText(QStringLiteral("Cannot open"), ui::PathText(path),
                           QString::fromStdString(system::DescribeFileError(error)));
}

void ShowReportLogFailure(ui::Prompts& prompts, QWidget* owner, const QString& caption,
                          const QString& what, const std::filesystem::path& path,
                          std::error_code error) {
    ShowFileFailure(prompts, owner, caption, what, ui::PathText(path),
                    QString::fromStdString(system::DescribeFileError(error)));
}

}  // namespace tarvik::trace
