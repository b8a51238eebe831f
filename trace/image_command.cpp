/*
 * Carries out the two picture commands: get the log's reports, draw them, save the picture.
 * WriteImageOfReportLog works on the reports read into memory, WriteOverviewImageOfReportLog on an
 * index of the log. Neither prints: exit code and texts go back to the caller in an ImageOutcome,
 * and a log that fails or is empty returns before drawing starts.
 */
#include "trace/image_command.h"

#include "report_log/report_log_index_cache.h"
#include "report_log/report_log_reader.h"
#include "trace/display/image_file.h"
#include "trace/display/overview_image.h"
#include "trace/display/report_log_image.h"
#include "trace/report_log_dialogs.h"
#include "ui/file_name_path.h"

namespace tarvik::trace {

namespace {

constexpr int kExitFailure = 1;

// A message box's text as a terminal shows it.
QString TerminalText(QString text) {
    // Only the pair CR LF is replaced; a lone LF stays.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

ImageOutcome WriteImageOfReportLog(const ImageRequest& request) {
    const std::filesystem::path log = ui::ToPath(request.logPath);
    const report_log::ReportLogReading reading = report_log::ReadReportLogFile(log);
    if (reading.error) {
        return {kExitFailure, {TerminalText(OpenFailureText(log, reading.error))}};
    }
    // A failed read has already returned above, so this message is kept for a log that was read
    // but gave no reports.
    if (reading.NoReports()) {
        return {kExitFailure, {QString::fromStdString(report_log::NoReportsFoundMessage(log))}};
    }
    ImageOutcome outcome;
    // A warning, not a failure: the exit code stays 0 and drawing goes on. If the save then fails
    // as well, both texts are told, this one first.
    if (reading.TooManyLines()) {
        outcome.told.append(TerminalText(QString::fromLatin1(report_log::kTooManyLinesMessage)));
    }
    if (const std::optional<QString> failure =
            WriteReportLogImage(*reading.reports, request.imagePath, request.viewSize)) {
        outcome.exitCode = kExitFailure;
        outcome.told.append(*failure);
    }
    return outcome;
}

ImageOutcome WriteOverviewImageOfReportLog(const ImageRequest& request) {
    const std::filesystem::path log = ui::ToPath(request.logPath);
    report_log::IndexedLog indexed;
    // A log its writer holds is refused, as Open refuses it.
    if (const std::error_code error = report_log::LoadOrIndexReportLog(
            log, report_log::IndexCachePlacesOf(log, report_log::UserCacheFolder()), indexed, {},
            {}, report_log::HeldFile::Refuse)) {
        return {kExitFailure, {TerminalText(OpenFailureText(log, error))}};
    }
    if (indexed.index.Reports() == 0) {
        return {kExitFailure, {QString::fromStdString(report_log::NoReportsFoundMessage(log))}};
    }
    const QImage image = DrawOverviewOfLog(log, indexed, request.viewSize);
    if (const std::optional<QString> failure = SaveImageByExtension(image, request.imagePath)) {
        return {kExitFailure,
                {QStringLiteral("Cannot save %1: %2").arg(request.imagePath, *failure)}};
    }
    // The default outcome means success: exit code 0 and nothing to tell.
    return {};
}

}  // namespace tarvik::trace
