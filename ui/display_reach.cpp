/*
 * Judges from option and environment strings alone whether a window system can be reached; no
 * connection is tried.
 */
#include "ui/display_reach.h"

#include <QStringList>

namespace tarvik::ui {

namespace {

// A platform name with its own settings after a colon: "offscreen:fontengine=freetype".
bool Reachable(const QString& entry, const DisplayChoice& choice) {
    const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
    if (name == QLatin1String("xcb")) {
        return !choice.displayOption.isEmpty() || !choice.x11Display.isEmpty();
    }
    // The prefix also takes in variants such as "wayland-egl".
    if (name.startsWith(QLatin1String("wayland"))) {
        return !choice.waylandDisplay.isEmpty();
    }
    // Other names count as needing no display; an entry with nothing before its colon does not
    // count.
    return !name.isEmpty();
}

}  // namespace

DisplayChoice CurrentDisplayChoice(const QString& platformOption, const QString& displayOption) {
    return {platformOption, displayOption, qEnvironmentVariable("QT_QPA_PLATFORM"),
            qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY")};
}

bool DisplayReachable(const DisplayChoice& choice) {
    // The option on the command line wins over the environment.
    const QString named =
        choice.platformOption.isEmpty() ? choice.qpaPlatform : choice.platformOption;
    if (named.trimmed().isEmpty()) {
        return Reachable(QStringLiteral("xcb"), choice) ||
               Reachable(QStringLiteral("wayland"), choice);
    }
    // QT_QPA_PLATFORM may list several, tried in turn.
    for (const QString& entry : named.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // For "wayland;xcb" with just an X11 display, the first entry fails and the second gives
        // true. A list of nothing but semicolons has no entries and gives false.
        if (Reachable(entry, choice)) {
            return true;
        }
    }
    return false;
}

}  // namespace tarvik::ui
