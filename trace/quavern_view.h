#pragma once

#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>

#include "platform/device_services.h"
#include "sensor/discovery.h"
#include "trace/command_states.h"
#include "ui/prompts.h"

namespace tarvik::trace {

class CMainFrame;

// The view of the main window: holds the chosen sensor's connection and the measurement state,
// and handles the commands that act on them. Paints its client area white.
class CQuavern10View final : public QWidget {
    Q_OBJECT

  public:
    // All three must outlive the view.
    CQuavern10View(platform::DeviceServices& services, ui::Prompts& prompts, CMainFrame& frame);

    const CommandStates& States() const { return states_; }
    bool IsMeasuring() const { return measuring_.load(); }

    // Command handlers. An index is the position of the box entry the user picked.
    void OnSetDevice(int index);
    void OnSetRange(int index);
    void OnSetBandwidth(int index);
    void OnStartStop();
    void OnAppAbout();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Apply(ViewEvent event);

    platform::DeviceServices& services_;
    ui::Prompts& prompts_;
    CMainFrame& frame_;
    CommandStates states_;

    std::uint16_t modelId_ = 0;  // the chosen sensor's product identifier
    QString serial_;
    DeviceConnection connection_;  // slot 0 the stream interface, slot 1 the command interface
    std::atomic<bool> measuring_{false};
    std::atomic<bool> recording_{false};  // lines go to the live record file while measuring
};

}  // namespace tarvik::trace
