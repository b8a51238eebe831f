#pragma once

#include <QObject>

#include "platform/device_services.h"

namespace tarvik::ui {

// Brings the device services' change notifications into the Qt event loop: emits
// devicesChanged() on the thread that owns the watcher whenever interfaces were added or
// removed. Stays silent for services that never notify. `services` must outlive the watcher.
class DeviceWatcher : public QObject {
    Q_OBJECT

  public:
    explicit DeviceWatcher(platform::DeviceServices& services, QObject* parent = nullptr);

  Q_SIGNALS:
    void devicesChanged();

  private:
    void OnNotification();

    platform::DeviceServices& services_;
};

}  // namespace tarvik::ui
