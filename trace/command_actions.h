#pragma once

class QAction;
class QObject;

namespace tarvik::trace {

class CommandStates;

// The commands of the menu, the toolbar and the accelerators, each with its text, status-bar
// prompt, tooltip, shortcut and picture, and its command number as object name.
struct CommandActions {
    QAction* newView;
    QAction* open;
    QAction* save;
    QAction* exit;
    QAction* about;
    QAction* showDetails;
    QAction* showSpectrum;
    QAction* showOverview;
    QAction* showSettings;
    QAction* recordFile;
    QAction* startStop;
    QAction* screenshot;
};

// The actions belong to `owner`.
CommandActions MakeCommandActions(QObject* owner);

// Enables each command the states name; the others stay as they are.
void ShowCommandStates(const CommandActions& actions, const CommandStates& states);

}  // namespace tarvik::trace
