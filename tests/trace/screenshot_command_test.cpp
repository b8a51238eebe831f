/*
 * Runs SaveScreenshot with scripted answers in a temporary folder and checks the questions asked
 * and the files written. The normal path is a question whether to save, then a file dialog, then
 * the file; a second message comes when a file would be replaced or the name has no known image
 * format. Answers have to be queued before Save is called, and prompts_ is reset between runs in
 * one test so that the recorded questions belong to the latest run.
 */
#include "trace/screenshot_command.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "trace/display/trace_surface.h"

namespace tarvik::trace {
namespace {

using ui::MessageAnswer;
using ui::MessageButtons;
using ui::MessageIcon;

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A surface with something on it besides white.
QImage DrawnSurface() {
    QImage surface = MakeTraceSurface();
    // One coloured pixel makes the PNG comparison fail if a blank surface is written.
    surface.setPixel(10, 20, qRgb(192, 0, 0));
    return surface;
}

class ScreenshotCommandTest : public ::testing::Test {
  protected:
    void Save(const QString& chosen) {
        // The file answer is queued even when the first question is cancelled; it then stays
        // unused until prompts_ is reset.
        prompts_.fileAnswers.push_back(chosen);
        SaveScreenshot(prompts_, nullptr, surface_);
    }

    void ExpectTheQuestionFirst() const {
        // Stops here when nothing was asked, since front() of an empty container is undefined.
        ASSERT_FALSE(prompts_.messages.empty());
        const testing::ScriptedPrompts::Message& question = prompts_.messages.front();
        EXPECT_EQ(question.text, QStringLiteral("Save the shown bitmap?"));
        EXPECT_EQ(question.caption, QStringLiteral("Saving Bitmap"));
        EXPECT_EQ(question.buttons, MessageButtons::OkCancel);
        EXPECT_EQ(question.icon, MessageIcon::Question);
    }

    bool FolderIsEmpty() const { return std::filesystem::is_empty(dir_.Path()); }

    testing::TempDir dir_;
    testing::ScriptedPrompts prompts_;
    const QImage surface_ = DrawnSurface();
};

TEST_F(ScreenshotCommandTest, TheChosenNameGetsTheWholeSurfaceInItsFormat) {
    struct Case {
        const char* chosen;
        const char* file;
        const char* format;
    };
    // A name without an extension gets ".jpg" appended, while one that already names an image
    // format keeps it and is written in that format.
    const Case cases[] = {
        {"trace", "trace.jpg", "jpeg"},
        {"shot.png", "shot.png", "png"},
    };
    for (const Case& c : cases) {
        prompts_ = {};
        // No message answer is scripted, and the save goes ahead: the scripted prompts then count
        // as confirming the question.
        Save(Text(dir_ / c.chosen));

        ExpectTheQuestionFirst();
        EXPECT_EQ(prompts_.messages.size(), 1u) << c.chosen;
        ASSERT_EQ(prompts_.fileQuestions.size(), 1u);
        EXPECT_TRUE(prompts_.fileQuestions[0].save);
        EXPECT_EQ(prompts_.fileQuestions[0].filter.description, QStringLiteral("jpg (*.jpg) "));
        EXPECT_EQ(prompts_.fileQuestions[0].filter.pattern, QStringLiteral("*.jpg"));

        QImageReader reader(Text(dir_ / c.file));
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.chosen;
        const QImage written = reader.read();
        ASSERT_EQ(written.size(), surface_.size()) << c.chosen;
        // JPEG is lossy, so its pixels are not compared. PNG keeps them exactly, but it may be
        // read back in another pixel format, and QImage's comparison needs equal formats; hence
        // the conversion.
        if (QByteArray(c.format) == "png") {
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), surface_);
        }
    }
    EXPECT_EQ(surface_, DrawnSurface());
}

TEST_F(ScreenshotCommandTest, CancelInTheQuestionOrTheFileDialogDoesNothing) {
    // Cancel to the question: no file dialog.
    prompts_.messageAnswers = {MessageAnswer::Cancel};
    Save(Text(dir_ / "trace"));
    EXPECT_TRUE(prompts_.fileQuestions.empty());
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(FolderIsEmpty());

    // Cancel in the file dialog: nothing told after the question.
    prompts_ = {};
    // A null name is what the file dialog gives when it is cancelled.
    Save(QString());
    ExpectTheQuestionFirst();
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.fileQuestions.size(), 1u);
    EXPECT_TRUE(FolderIsEmpty());
}

TEST_F(ScreenshotCommandTest, AnExistingFileBehindTheAppendedJpgIsReplacedOnlyWhenConfirmed) {
    const std::filesystem::path existing = dir_ / "trace.jpg";
    // Ok comes last, so the file left after the loop is the replaced one, which the final check
    // expects to be a JPEG.
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        std::ofstream(existing) << "earlier";
        prompts_ = {};
        // The first answer is for the question whether to save, the second for the one whether to
        // replace.
        prompts_.messageAnswers = {MessageAnswer::Ok, answer};
        Save(Text(dir_ / "trace"));

        ASSERT_EQ(prompts_.messages.size(), 2u);
        const testing::ScriptedPrompts::Message& replace = prompts_.messages[1];
        EXPECT_EQ(replace.text,
                  Text(existing) + QStringLiteral(" already exists.\nDo you want to replace it?"));
        EXPECT_EQ(replace.caption, QStringLiteral("Saving Bitmap"));
        EXPECT_EQ(replace.buttons, MessageButtons::OkCancel);
        // One check covers both answers: after Cancel the old bytes must still be there, after Ok
        // they must be gone.
        EXPECT_EQ(testing::ReadBytes(existing) == "earlier", answer == MessageAnswer::Cancel);
    }
    EXPECT_EQ(QImageReader(Text(existing)).format(), QByteArray("jpeg"));
}

TEST_F(ScreenshotCommandTest, ANameWithoutImageFormatIsToldAndWritesNothing) {
    // ".trace" counts as an extension, so no ".jpg" is appended as it is for plain "trace", and
    // the save fails after the file dialog.
    const std::filesystem::path path = dir_ / "my.trace";
    Save(Text(path));

    ASSERT_EQ(prompts_.messages.size(), 2u);
    const testing::ScriptedPrompts::Message& failure = prompts_.messages[1];
    EXPECT_EQ(failure.text,
              QStringLiteral("Cannot save %1\nNo image format for \".trace\"").arg(Text(path)));
    EXPECT_EQ(failure.caption, QStringLiteral("Saving Bitmap"));
    EXPECT_EQ(failure.buttons, MessageButtons::Ok);
    EXPECT_EQ(failure.icon, MessageIcon::Stop);
    EXPECT_TRUE(FolderIsEmpty());
}

}  // namespace
}  // namespace tarvik::trace
