/*
 * Builds the QAction objects behind the menu, the toolbar and the accelerators, and later switches
 * some of them on and off. MakeCommandActions hands one CommandText per command to MakeAction,
 * with a picture and a shortcut where the command has them. The returned struct holds plain
 * pointers to actions that `owner` deletes, so it must not be used after the owner is gone.
 * ShowCommandStates copies the flags out of a CommandStates and keeps no link to it, so it has to
 * be called again after each change of the states.
 */
#include "trace/command_actions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <optional>

#include "trace/command_ids.h"
#include "trace/command_states.h"
#include "trace/quavern_pictures.h"
#include "ui/template_controls.h"

namespace tarvik::trace {

namespace {

// The texts are read as UTF-8 and converted while MakeAction runs, so the pointers need to stay
// valid only for that call.
struct CommandText {
    int id;
    const char* text;  // the menu item, or a short name for a toolbar button alone
    const char* prompt;
    const char* toolTip;
};

QAction* MakeAction(QObject* owner, const CommandText& command,
                    std::optional<ToolbarPicture> picture = std::nullopt,
                    QKeySequence shortcut = {}) {
    auto* action = new QAction(QString::fromUtf8(command.text), owner);
    // Code that knows only the command number can find the action again through the same IdName.
    action->setObjectName(ui::IdName(command.id));
    action->setStatusTip(QString::fromUtf8(command.prompt));
    action->setToolTip(QString::fromUtf8(command.toolTip));
    // Tests whether a picture was given, not its value, so an enumerator equal to 0 is drawn too.
    if (picture) {
        action->setIcon(QIcon(DrawToolbarPicture(*picture)));
    }
    // The default is an empty sequence, which leaves the action without a shortcut.
    action->setShortcut(shortcut);
    return action;
}

}  // namespace

CommandActions MakeCommandActions(QObject* owner) {
    using enum ToolbarPicture;
    // The initialisers must keep the field order of CommandActions. A field left out would be
    // null, and ShowCommandStates dereferences the seven it lists.
    return CommandActions{
        .newView = MakeAction(owner, {kNewCommand, "New", "Clear the view", "New View"}, New,
                              QKeySequence(Qt::CTRL | Qt::Key_N)),
        .open =
            MakeAction(owner, {kOpenCommand, "Open", "Open Logfile to show", "Open saved logfile"},
                       Open, QKeySequence(Qt::CTRL | Qt::Key_O)),
        .save = MakeAction(
            owner, {kSaveCommand, "Save", "Save Logfile", "Save last 100,000 reports into logfile"},
            Save, QKeySequence(Qt::CTRL | Qt::Key_S)),
        .exit = MakeAction(owner, {kExitCommand, "Exit",
                                   "Beendet die Anwendung und fordert zum Speichern der "
                                   "Dokumente auf.",
                                   "Beenden"}),
        .about = MakeAction(owner, {kAboutCommand, "About Quavern...", "About", "About"}, About),
        .showDetails = MakeAction(
            owner,
            {kShowDetailsCommand, "Show details", "Show details for all axis", "Show details"},
            ShowDetails),
        .showSpectrum = MakeAction(owner,
                                   {kShowSpectrumCommand, "Show spectrum",
                                    "Show the vibration spectrum for all axis", "Show spectrum"},
                                   ShowSpectrum),
        .showOverview =
            MakeAction(owner,
                       {kShowOverviewCommand, "Show overview",
                        "Show the whole logfile and load a part of it", "Show overview"},
                       ShowOverview),
        .showSettings = MakeAction(owner,
                                   {kShowSettingsCommand, "Show settings", "Show settings",
                                    "Show settings for axis and scale"},
                                   ShowSettings),
        .recordFile =
            MakeAction(owner,
                       {kRecordFileCommand, "Record file", "Create a recordfile for live recording",
                        "Save data into recordfile"},
                       RecordFile),
        .startStop = MakeAction(owner,
                                {kStartStopCommand, "Start/Stop", "Start measurment",
                                 "Start measurement (if recordfile set, start record)"},
                                StartStop),
        .screenshot = MakeAction(owner,
                                 {kScreenshotCommand, "Screenshot", "Create a screenshot",
                                  "Create JPG of shown selection"},
                                 Screenshot, QKeySequence(Qt::CTRL | Qt::Key_P)),
    };
}

void ShowCommandStates(const CommandActions& actions, const CommandStates& states) {
    // Each pair names its own Command, so the order here is free. Exit and the four show actions
    // have no Command and keep the state they have.
    const std::pair<QAction*, Command> followers[] = {
        {actions.newView, Command::New},
        {actions.open, Command::Open},
        {actions.save, Command::Save},
        {actions.screenshot, Command::Screenshot},
        {actions.recordFile, Command::RecordFile},
        {actions.startStop, Command::StartStop},
        {actions.about, Command::About},
    };
    // After MeasuringStarted, for example, New yields false and newView is disabled, which also
    // stops Ctrl+N.
    for (const auto& [action, command] : followers) {
        action->setEnabled(states.IsEnabled(command));
    }
}

}  // namespace tarvik::trace
