/*
 * Checks that an identifier error waits for the event loop and then appears as a single warning,
 * while an empty error shows nothing.
 */
#include "ui/identifier_error_message.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/support/scripted_prompts.h"
#include "tests/support/widget_application.h"

namespace tarvik::ui {
namespace {

TEST(IdentifierErrorMessageTest, AnErrorIsShownOnceWhenTheWindowRunsAndNoErrorShowsNothing) {
    testing::EnsureWidgetApplication();
    QWidget window;
    testing::ScriptedPrompts prompts;
    // Both calls share one prompts object, so a message for the empty error would make the count
    // below 2 instead of 1.
    ShowIdentifierErrorWhenShown(prompts, window, "");
    ShowIdentifierErrorWhenShown(prompts, window, "s.conf:2: unknown key \"x\"");
    EXPECT_TRUE(prompts.messages.empty()) << "not before the window's event loop runs";
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains("s.conf:2: unknown key \"x\""));
    EXPECT_TRUE(prompts.messages[0].text.contains("built-in identifiers are used"));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace tarvik::ui
