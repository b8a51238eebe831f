/*
 * Sends key presses to a template dialog and records whether it was accepted, rejected or left
 * alone. The dialog is not shown or executed; its accepted and rejected signals alone tell the
 * ending, so one dialog serves all the cases.
 */
#include "ui/template_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "tests/support/widget_application.h"

namespace tarvik::ui {
namespace {

enum class Ending { None, Accepted, Rejected };

// How the dialog ends when `key` reaches `receiver`, the dialog or one of its controls.
Ending EndingAfter(QWidget& receiver, TemplateDialog& dialog, Qt::Key key,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Ending ending = Ending::None;
    const auto accepted =
        QObject::connect(&dialog, &QDialog::accepted, [&] { ending = Ending::Accepted; });
    const auto rejected =
        QObject::connect(&dialog, &QDialog::rejected, [&] { ending = Ending::Rejected; });
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // sendEvent delivers before it returns, so any signal has already set the ending by the next
    // line.
    QApplication::sendEvent(&receiver, &press);
    // The lambdas refer to the local variable, so they must be cut off before returning; a later
    // press on the same dialog would otherwise write to a dead variable.
    QObject::disconnect(accepted);
    QObject::disconnect(rejected);
    return ending;
}

TEST(TemplateDialogTest, EnterEndsTheDialogAsOkUnlessModifiedOrTakenByTheFocusedControl) {
    testing::EnsureWidgetApplication();
    TemplateDialog dialog(nullptr, Qt::Dialog);
    // The keypad's Enter carries KeypadModifier by itself, so that modifier still accepts, while
    // Shift or Control prevents it.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Ending ending;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, Ending::Accepted},
        {Qt::Key_Enter, Qt::KeypadModifier, Ending::Accepted},
        {Qt::Key_Return, Qt::ShiftModifier, Ending::None},
        {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, Ending::None},
        {Qt::Key_Space, Qt::NoModifier, Ending::None},
        {Qt::Key_Escape, Qt::NoModifier, Ending::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.modifiers.toInt());
        EXPECT_EQ(EndingAfter(dialog, dialog, c.key, c.modifiers), c.ending);
    }

    auto* button = new QPushButton(QStringLiteral("Run"), &dialog);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // The press goes to the button, and a key event reaches the parent dialog only if the button
    // ignores it.
    EXPECT_EQ(EndingAfter(*button, dialog, Qt::Key_Return), Ending::None);
    EXPECT_EQ(clicks, 1) << "a focused button takes Enter itself";
}

}  // namespace
}  // namespace tarvik::ui
