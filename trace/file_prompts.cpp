/*
 * Words the question and the failure message for files being written, and shows them through the
 * Prompts it is given.
 */
#include "trace/file_prompts.h"

#include <QFileInfo>

namespace tarvik::trace {

bool MayReplaceAppendedName(ui::Prompts& prompts, QWidget* owner, const QString& chosen,
                            const QString& path, const QString& caption) {
    // The names are compared first, so the disk is asked only about a changed name. After the
    // question, an answer other than Ok counts as no.
    if (path == chosen || !QFileInfo::exists(path)) {
        return true;
    }
    return prompts.ShowMessage(
               owner, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
               caption, ui::MessageButtons::OkCancel,
               ui::MessageIcon::Warning) == ui::MessageAnswer::Ok;
}

QString FileFailureText(const QString& what, const QString& file, const QString& reason) {
    // One arg call fills all three places at once, so a "%3" inside a file name stays as it is.
    return QStringLiteral("%1 %2\n%3").arg(what, file, reason);
}

void ShowFileFailure(ui::Prompts& prompts, QWidget* owner, const QString& caption,
                     const QString& what, const QString& file, const QString& reason) {
    prompts.ShowMessage(owner, FileFailureText(what, file, reason), caption, ui::MessageButtons::Ok,
                        ui::MessageIcon::Stop);
}

}  // namespace tarvik::trace
