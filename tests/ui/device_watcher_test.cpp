#include "ui/device_watcher.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "tests/support/widget_application.h"

namespace tarvik::ui {
namespace {

// Device services whose notification fd is an eventfd the test writes to.
class NotifyingServices final : public platform::DeviceServices {
  public:
    NotifyingServices() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~NotifyingServices() override { close(fd_); }

    void Notify(bool somethingChanged) {
        changed_ = somethingChanged;
        const std::uint64_t one = 1;
        ASSERT_EQ(write(fd_, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    }
    int consumed = 0;

    std::vector<std::string> ListInterfaces() override { return {}; }
    platform::OpenResult Open(const std::string&, platform::OpenMode) override {
        return {nullptr, {platform::OpenFailure::Kind::NoSuchDevice, "No such device"}};
    }
    int ChangeNotificationFd() override { return fd_; }
    bool ConsumeChanges() override {
        std::uint64_t count = 0;
        if (read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) {
            return false;
        }
        ++consumed;
        return changed_;
    }

  private:
    int fd_;
    bool changed_ = false;
};

// Runs the event loop until `done` or a generous deadline.
template <typename Done>
void ProcessEventsUntil(Done done) {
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
    QCoreApplication::processEvents();
    EXPECT_EQ(services.consumed, 2);
    EXPECT_EQ(emitted, 1);
}

}  // namespace
}  // namespace tarvik::ui
