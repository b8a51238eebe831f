/*
 * Runs a chain of questions that ends in one write; each refusal returns early, so no image is
 * saved before the last answer.
 */
#include "trace/screenshot_command.h"

#include "trace/display/image_file.h"
#include "trace/file_prompts.h"

namespace tarvik::trace {

namespace {

const ui::FileFilter kScreenshotFilter{QStringLiteral("jpg (*.jpg) "), QStringLiteral("*.jpg")};

}  // namespace

void SaveScreenshot(ui::Prompts& prompts, QWidget* owner, const QImage& surface) {
    const QString caption = QStringLiteral("Saving Bitmap");
    if (prompts.ShowMessage(owner, QStringLiteral("Save the shown bitmap?"), caption,
                            ui::MessageButtons::OkCancel,
                            ui::MessageIcon::Question) != ui::MessageAnswer::Ok) {
        return;
    }
    const QString chosen = prompts.AskSaveFileName(owner, kScreenshotFilter);
    if (chosen.isEmpty()) {
        return;
    }
    // "shot" becomes "shot.jpg" here, a file the dialog did not ask about, hence the further
    // question before replacing it.
    const QString path = ScreenshotPath(chosen);
    if (!MayReplaceAppendedName(prompts, owner, chosen, path, caption)) {
        return;
    }
    // The optional holds the reason of a failure; an empty one means the image was saved.
    if (const std::optional<QString> failure = SaveImageByExtension(surface, path)) {
        ShowFileFailure(prompts, owner, caption, QStringLiteral("Cannot save"), path, *failure);
    }
}

}  // namespace tarvik::trace
