/*
 * Watches the descriptor with a notifier that signals again while unread data remains, so
 * `onNotification` has to drain it.
 */
#include <QSocketNotifier>

#include "ui/change_notification_wake.h"

namespace tarvik::ui {

void WakeOnChangeNotification(int fd, QObject* owner, std::function<void()> onNotification) {
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, std::move(onNotification));
}

}  // namespace tarvik::ui
