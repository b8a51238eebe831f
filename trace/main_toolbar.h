#pragma once

#include <QFont>
#include <QToolBar>

#include "trace/command_actions.h"
#include "trace/sensor_settings.h"

class QComboBox;

namespace tarvik::trace {

class ButtonOverflow;

// The main toolbar: the command buttons, then the sensor, range and bandwidth boxes, which it
// owns. Each box carries its command number as object name. Where the bar is too narrow, buttons
// move into the menu of a button before the boxes, so the boxes stay on the bar.
class CMainToolBar final : public QToolBar {
    Q_OBJECT

  public:
    CMainToolBar(const CommandActions& actions, QWidget* parent);

    QComboBox* SensorBox() const { return sensorBox_; }
    QComboBox* RangeBox() const { return rangeBox_; }
    QComboBox* BandwidthBox() const { return bandwidthBox_; }

    // Both setting boxes offer only "N/A", selected.
    void ShowNoSettings();
    // Both setting boxes list a model's choices with the sensor's current ones selected.
    void ShowSettings(const SettingChoices& choices);
    // True while the setting boxes list a model's choices rather than "N/A".
    bool ListsSettings() const { return listsSettings_; }

    void SetBoxesEnabled(bool enabled);

    const ButtonOverflow& Overflow() const { return *overflow_; }

  private:
    void AddBoxes();

    QFont boxFont_;
    QComboBox* sensorBox_ = nullptr;
    QComboBox* rangeBox_ = nullptr;
    QComboBox* bandwidthBox_ = nullptr;
    ButtonOverflow* overflow_ = nullptr;
    bool listsSettings_ = false;
};

}  // namespace tarvik::trace
