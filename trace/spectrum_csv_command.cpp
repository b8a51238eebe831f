/*
 * Asks for a target file, formats the shown spectrum as CSV and replaces the file only once the
 * whole text is written.
 */
#include "trace/spectrum_csv_command.h"

#include <QSaveFile>

#include "spectrum/spectrum_csv.h"
#include "trace/application_title.h"
#include "trace/file_prompts.h"
#include "trace/report_log_dialogs.h"
#include "ui/file_name_path.h"

namespace tarvik::trace {

void SaveSpectrumCsv(ui::Prompts& prompts, QWidget* owner, const spectrum::Spectrum& shown,
                     std::string_view columnUnit) {
    const std::optional<ChosenReportLog> target = AskReportLogToWrite(prompts, owner);
    if (!target) {
        return;
    }
    const QString path = ui::PathText(target->path);
    const std::string csv = spectrum::SpectrumCsv(shown, spectrum::Quantity::Amplitude, columnUnit);
    QSaveFile file(path);
    // The steps stop at the first failure, and a short write counts as one. Without commit(),
    // QSaveFile discards its temporary file, so an existing file of that name keeps its contents.
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(csv.data(), static_cast<qint64>(csv.size())) ==
                           static_cast<qint64>(csv.size()) &&
                       file.commit();
    if (!saved) {
        // The reason is read from the QSaveFile, which must therefore still exist here.
        ShowFileFailure(prompts, owner, QString::fromLatin1(kApplicationTitle),
                        QStringLiteral("Cannot save"), path, file.errorString());
    }
}

}  // namespace tarvik::trace
