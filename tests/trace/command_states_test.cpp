/*
 * Checks which commands and setting boxes are enabled as a view moves from creation through
 * selecting a sensor to measuring and stopping. Each table row replays its events on a new state
 * object and compares the result with the full expected set.
 */
#include "trace/command_states.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace tarvik::trace {
namespace {

// The checks loop over this list, so a command missing from it would go untested.
constexpr Command kAll[] = {Command::New,        Command::Open,       Command::Save,
                            Command::Screenshot, Command::RecordFile, Command::StartStop,
                            Command::About};

// A command not named in the enabled set is expected to be disabled.
struct Case {
    const char* name;
    std::vector<ViewEvent> events;
    std::set<Command> enabled;
    bool boxesEnabled;
};

TEST(CommandStatesTest, EachEventSwitchesTheCommandsOfItsRow) {
    using enum Command;
    using enum ViewEvent;
    // Without a sensor there is nothing to measure, so StartStop is missing here. While measuring
    // it is the one command left, as it is needed to stop.
    const std::set<Command> idle = {New, Open, Save, Screenshot, RecordFile, About};
    const std::set<Command> idleWithSensor = {New,        Open,      Save, Screenshot,
                                              RecordFile, StartStop, About};
    const Case cases[] = {
        {"view created", {}, idle, true},
        {"a sensor selected", {SensorSelected}, idleWithSensor, true},
        {"measuring", {SensorSelected, MeasuringStarted}, {StartStop}, false},
        {"stopped", {SensorSelected, MeasuringStarted, MeasuringStopped}, idleWithSensor, true},
        {"another sensor while stopped",
         {SensorSelected, MeasuringStarted, MeasuringStopped, SensorSelected},
         idleWithSensor,
         true},
        {"measuring again",
         {SensorSelected, MeasuringStarted, MeasuringStopped, MeasuringStarted},
         {StartStop},
         false},
    };
    for (const Case& c : cases) {
        CommandStates states;
        for (ViewEvent event : c.events) {
            states.Apply(event);
        }
        for (Command command : kAll) {
            EXPECT_EQ(states.IsEnabled(command), c.enabled.contains(command))
                << c.name << ", command " << static_cast<int>(command);
        }
        EXPECT_EQ(states.SettingBoxesEnabled(), c.boxesEnabled) << c.name;
    }
}

}  // namespace
}  // namespace tarvik::trace
