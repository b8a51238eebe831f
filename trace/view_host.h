#pragma once

#include <QString>
#include <optional>

#include "trace/device_table.h"
#include "trace/sensor_settings.h"

namespace tarvik::trace {

class CommandStates;

// What the main window offers its view: the sensor list and the choice, the range and
// bandwidth boxes, the status panes and the commands. The view reaches the window only through
// this, on the UI thread; messages and dialogs take the view's window() as their owner.
class ViewHost {
  public:
    virtual ~ViewHost() = default;

    // The sensor a sensor box entry stands for; none for an index outside the list.
    virtual std::optional<SensorIdentity> SensorAt(int index) const = 0;
    // Makes `sensor` the chosen one, which is attached.
    virtual void SetSelection(const SensorIdentity& sensor) = 0;

    // The range and bandwidth boxes list the model's choices with the sensor's own selected.
    virtual void ShowSettingChoices(const SettingChoices& choices) = 0;
    // True while the range and bandwidth boxes list a model's choices rather than "N/A".
    virtual bool ListsSettings() const = 0;
    virtual QString RangeText() const = 0;
    virtual QString BandwidthText() const = 0;

    virtual void SetPaneText(int pane, const QString& text) = 0;
    // Enables the commands and the three boxes as the view's states say.
    virtual void ShowCommandStates(const CommandStates& states) = 0;

  protected:
    ViewHost() = default;
    ViewHost(const ViewHost&) = default;
    ViewHost& operator=(const ViewHost&) = default;
};

}  // namespace tarvik::trace
