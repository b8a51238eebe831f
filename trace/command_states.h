#pragma once

#include <array>
#include <cstddef>

namespace tarvik::trace {

// The commands whose availability follows the measurement; Exit, Show details and Show settings
// are always available.
enum class Command { New, Open, Save, Screenshot, RecordFile, StartStop, About };

enum class ViewEvent { SensorSelected, MeasuringStarted, MeasuringStopped };

// Which commands the view offers, and whether the sensor, range and bandwidth boxes take
// choices. A fresh object is the state of a view just created: everything but Start/Stop on.
class CommandStates {
  public:
    bool IsEnabled(Command command) const;
    bool SettingBoxesEnabled() const { return settingBoxesEnabled_; }

    void Apply(ViewEvent event);

  private:
    static constexpr std::size_t kCommandCount = 7;

    std::array<bool, kCommandCount> enabled_{true, true, true, true, true, false, true};
    bool settingBoxesEnabled_ = true;
};

}  // namespace tarvik::trace
