/*
 * Compares DisplayReachable's answer for a table of display choices with the expected one. With no
 * platform named, either display is enough; a named platform needs its own, and offscreen and
 * minimal need none.
 */
#include "ui/display_reach.h"

#include <gtest/gtest.h>

namespace tarvik::ui {
namespace {

TEST(DisplayReachTest, APlatformIsReachableOnlyWithTheDisplayItNeeds) {
    struct Case {
        DisplayChoice choice;
        bool reachable;
    };
    const QString none;
    const QString x = QStringLiteral(":0");
    const QString wayland = QStringLiteral("wayland-0");
    // Values stand in the order platform option, display option, QPA platform, X11 display,
    // Wayland display. For "wayland;xcb" with only ":0", the second platform makes it reachable.
    // In the last two rows the option "xcb" overrides the QPA platform "offscreen", so ":0"
    // decides.
    const Case cases[] = {
        {{none, none, none, none, none}, false},
        {{none, none, none, x, none}, true},
        {{none, none, none, none, wayland}, true},
        {{QStringLiteral("offscreen"), none, none, none, none}, true},
        {{none, none, QStringLiteral("minimal"), none, none}, true},
        {{none, none, QStringLiteral("offscreen:fontengine=freetype"), none, none}, true},
        {{none, none, QStringLiteral("xcb"), none, wayland}, false},
        {{none, none, QStringLiteral("wayland;xcb"), x, none}, true},
        {{none, none, QStringLiteral("wayland"), x, none}, false},
        {{QStringLiteral("xcb"), x, QStringLiteral("offscreen"), none, none}, true},
        {{QStringLiteral("xcb"), none, QStringLiteral("offscreen"), none, none}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayReachable(c.choice), c.reachable)
            << c.choice.platformOption.toStdString() << " " << c.choice.displayOption.toStdString()
            << " " << c.choice.qpaPlatform.toStdString() << " " << c.choice.x11Display.toStdString()
            << " " << c.choice.waylandDisplay.toStdString();
    }
}

}  // namespace
}  // namespace tarvik::ui
