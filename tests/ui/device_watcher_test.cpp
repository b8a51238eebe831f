/*
 * Checks that a DeviceWatcher turns a notification into devicesChanged only if the services report
 * a change. The test raises a signal, the event loop wakes the watcher, which calls
 * ConsumeChanges(), and the answer decides whether it emits.
 */
#include "ui/device_watcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "system/change_signal.h"
#include "tests/support/widget_application.h"

namespace tarvik::ui {
namespace {

// Device services whose change notification the test raises.
class NotifyingServices final : public platform::DeviceServices {
  public:
    // The answer is stored before the signal is raised, so whoever is woken reads the new one.
    void Notify(bool somethingChanged) {
        changed_ = somethingChanged;
        signal_.Raise();
    }
    // Lets the test wait for a notification without a change, which emits nothing to wait for.
    int consumed = 0;

    std::vector<std::string> ListInterfaces() override { return {}; }
    platform::OpenResult Open(const std::string&, platform::OpenMode) override {
        return {nullptr, {platform::OpenFailure::Kind::NoSuchDevice, "No such device"}};
    }
    int ChangeNotificationFd() override { return signal_.Fd(); }
    bool ConsumeChanges() override {
        if (!signal_.Consume()) {
            return false;
        }
        ++consumed;
        return changed_;
    }

  private:
    system::ChangeSignal signal_;
    bool changed_ = false;
};

// Runs the event loop until `done` or a generous deadline.
template <typename Done>
void ProcessEventsUntil(Done done) {
    // Reaching the deadline is no failure here, so the caller must check the outcome.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
}

TEST(DeviceWatcherTest, SignalsOnlyNotificationsThatReportAChange) {
    testing::EnsureWidgetApplication();
    NotifyingServices services;
    DeviceWatcher watcher(services);
    int emitted = 0;
    QObject::connect(&watcher, &DeviceWatcher::devicesChanged, [&] { ++emitted; });

    services.Notify(true);
    ProcessEventsUntil([&] { return emitted > 0; });
    EXPECT_EQ(emitted, 1);

    services.Notify(false);
    ProcessEventsUntil([&] { return services.consumed == 2; });
    // Gives a wrongly emitted or queued signal a last chance to arrive.
    QCoreApplication::processEvents();
    EXPECT_EQ(services.consumed, 2);
    EXPECT_EQ(emitted, 1);
}

}  // namespace
}  // namespace tarvik::ui
