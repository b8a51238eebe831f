#include "ui/device_watcher.h"

#include <QSocketNotifier>

namespace tarvik::ui {

DeviceWatcher::DeviceWatcher(platform::DeviceServices& services, QObject* parent)
    : QObject(parent), services_(services) {
    const int fd = services_.ChangeNotificationFd();
    if (fd < 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &DeviceWatcher::OnNotification);
}

void DeviceWatcher::OnNotification() {
    // Events of other kinds (a device merely changed) are drained without a signal.
    if (services_.ConsumeChanges()) {
        Q_EMIT devicesChanged();
    }
}

}  // namespace tarvik::ui
