#include "ui/no_saved_settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>

#include "tests/support/hermetic_environment.h"
#include "tests/support/widget_application.h"
#include "ui/qt_prompts.h"

namespace tarvik::ui {

namespace {

// Cancels the file dialog as soon as it shows.
void CancelTheFileDialogOnceShown() {
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
                dialog->reject();
                return;
            }
        }
        CancelTheFileDialogOnceShown();
    });
}

TEST(NoSavedSettingsTest, TheFileDialogsLeaveNothingInTheUsersConfiguration) {
    // Before any settings are looked at, which is when Qt decides where they live. The test's
    // home is a fresh folder of its own (on Windows with the user's AppData in it).
    KeepNoSettingsFiles();
    testing::EnsureWidgetApplication();

    QtPrompts prompts;
    const FileFilter filter{QStringLiteral("Record files (*.csv)"), QStringLiteral("*.csv")};
    CancelTheFileDialogOnceShown();
    EXPECT_TRUE(prompts.AskSaveFileName(nullptr, filter).isEmpty());
    CancelTheFileDialogOnceShown();
    EXPECT_TRUE(prompts.AskOpenFileName(nullptr, filter).isEmpty());

    const std::filesystem::path& home = testing::TestHome();
    EXPECT_TRUE(std::filesystem::is_empty(home))
        << "e.g. " << (home / ".config" / "QtProject.conf").string();
}

}  // namespace
}  // namespace tarvik::ui
