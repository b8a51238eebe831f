#include "ui/device_watcher.h"

#include "ui/change_notification_wake.h"

namespace tarvik::ui {

DeviceWatcher::DeviceWatcher(platform::DeviceServices& services, QObject* parent)
    : QObject(parent), services_(services) {
    const int fd = services_.ChangeNotificationFd();
    if (fd < 0) {
        return;
    }
    WakeOnChangeNotification(fd, this, [this] { OnNotification(); });
}

void DeviceWatcher::OnNotification() {
    // Events of other kinds (a device merely changed) are drained without a signal.
    if (services_.ConsumeChanges()) {
        Q_EMIT devicesChanged();
    }
}

}  // namespace tarvik::ui
