/*
 * Builds the parser declarations from two name tables, one for options followed by a value and one
 * for bare switches.
 */
#include "ui/qt_own_options.h"

#include <array>

namespace tarvik::ui {

namespace {

// Of QGuiApplication, QApplication and the X11 platform.
constexpr std::array kWithValue{
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "display",
    "geometry",
    "title",
    "icon",
    "name",
    "style",
    "stylesheet",
};
constexpr std::array kWithoutValue{"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Takes a copy because setFlags changes the option in place and returns nothing, so it cannot be
// chained inside append.
QCommandLineOption Hidden(QCommandLineOption option) {
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

}  // namespace

QList<QCommandLineOption> QtOwnOptions() {
    QList<QCommandLineOption> options;
    for (const char* name : kWithValue) {
        // The non-empty value name makes the parser expect a value. Without it, "-platform xcb"
        // would leave "xcb" behind as a positional argument.
        options.append(Hidden(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("VALUE"))));
    }
    for (const char* name : kWithoutValue) {
        options.append(Hidden(QCommandLineOption(QString::fromLatin1(name))));
    }
    return options;
}

}  // namespace tarvik::ui
