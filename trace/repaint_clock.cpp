#include "trace/repaint_clock.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tarvik::trace {

RepaintClock::RepaintClock(QWidget& view) : view_(view) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RepaintClock::OnTimeout);
}

void RepaintClock::Start(std::chrono::milliseconds reportPeriod) {
    const QScreen* screen = view_.screen();
    const qreal rate = screen != nullptr ? screen->refreshRate() : 0.0;
    const std::chrono::milliseconds screenFrame{
        rate > 0 ? static_cast<long>(std::ceil(1000.0 / rate)) : 0};
    reportPeriod_ = reportPeriod;
    framePeriod_ = std::max(kReportsPerFrame * reportPeriod, screenFrame);
    requested_ = false;
    timer_.start(framePeriod_);
}

void RepaintClock::Stop() {
    timer_.stop();
}

void RepaintClock::Request() {
    lastRequest_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    requested_.store(true, std::memory_order_release);
}

void RepaintClock::OnTimeout() {
    if (requested_.exchange(false, std::memory_order_acquire)) {
        view_.update();
    }
    // The next frame falls half a report period after a report comes, so it never races the
    // report that comes with it and every frame finds the same number of new ones. The newest
    // report sets that moment, since the reports' pace may drift against this clock.
    const Clock::time_point lastReport{
        Clock::duration(lastRequest_.load(std::memory_order_relaxed))};
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        lastReport + framePeriod_ + reportPeriod_ / 2 - Clock::now());
    timer_.start(std::clamp(wait, framePeriod_ - reportPeriod_, framePeriod_ + reportPeriod_));
}

}  // namespace tarvik::trace
