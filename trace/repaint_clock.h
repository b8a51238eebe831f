#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>

class QWidget;

namespace tarvik::trace {

// Coalesces the tick's repaint requests on a frame clock of the user-interface thread: the tick
// only marks that a new report came, and the clock repaints the view once per frame when one
// did. Waking the user-interface thread from the tick for every frame cost far more than the
// pass itself on a virtual machine; a timer of its own wakes it more cheaply.
class RepaintClock final : public QObject {
    Q_OBJECT

  public:
    // Every fifth report: 25 frames a second at 125 reports, each moving the traces by the same
    // 5 pixels, which looks steady and keeps the program's share of a core low.
    static constexpr int kReportsPerFrame = 5;

    explicit RepaintClock(QWidget& view);

    // Frames every kReportsPerFrame report periods, or the screen's frame time if that is
    // longer.
    void Start(std::chrono::milliseconds reportPeriod);
    void Stop();

    // From any thread.
    void Request();

  private:
    void OnTimeout();

    using Clock = std::chrono::steady_clock;

    QWidget& view_;
    QTimer timer_;
    std::chrono::milliseconds reportPeriod_{0};
    std::chrono::milliseconds framePeriod_{0};
    std::atomic<bool> requested_{false};
    std::atomic<Clock::rep> lastRequest_{0};  // when the newest report came, in Clock ticks
};

}  // namespace tarvik::trace
