/*
 * Keeps one enabled flag per command and changes them by view events. Apply writes the flags and
 * IsEnabled reads them, both through IndexOf.
 */
#include "trace/command_states.h"

namespace tarvik::trace {

namespace {

// Everything a running measurement could disturb; Start/Stop itself stays as it is.
constexpr Command kIdleOnly[] = {Command::New,        Command::Open,       Command::Save,
                                 Command::Screenshot, Command::RecordFile, Command::About};

// The enumerator's position is the array index, so the order of Command must match the initialiser
// of enabled_: StartStop is 5, the one flag that starts false.
std::size_t IndexOf(Command command) {
    return static_cast<std::size_t>(command);
}

}  // namespace

bool CommandStates::IsEnabled(Command command) const {
    return enabled_[IndexOf(command)];
}

void CommandStates::Apply(ViewEvent event) {
    switch (event) {
        case ViewEvent::SensorSelected:
            enabled_[IndexOf(Command::StartStop)] = true;
            return;
        case ViewEvent::MeasuringStarted:
        case ViewEvent::MeasuringStopped: {
            // One loop serves both events: stopping turns on exactly what starting turned off.
            const bool idle = event == ViewEvent::MeasuringStopped;
            for (Command command : kIdleOnly) {
                enabled_[IndexOf(command)] = idle;
            }
            settingBoxesEnabled_ = idle;
            return;
        }
    }
}

}  // namespace tarvik::trace
