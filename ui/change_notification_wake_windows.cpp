#include <QTimer>

#include "ui/change_notification_wake.h"

namespace tarvik::ui {

namespace {

// The presence behind the descriptor is itself polled once a second; a fifth of that keeps a
// plugged sensor's appearance prompt without the timer costing anything noticeable.
constexpr int kLookIntervalMs = 200;

}  // namespace

void WakeOnChangeNotification(int /*fd*/, QObject* owner, std::function<void()> onNotification) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, std::move(onNotification));
    timer->start(kLookIntervalMs);
}

}  // namespace tarvik::ui
