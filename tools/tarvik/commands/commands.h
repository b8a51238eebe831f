#pragma once

#include <istream>
#include <optional>

#include "platform/device_services.h"
#include "tools/tarvik/command_line.h"
#include "tools/tarvik/console.h"
#include "tools/tarvik/udev_installation.h"

// One function per command; each returns the tool's exit status.
namespace tarvik::cli {

int ListCommand(platform::DeviceServices& services, const Console& console);
int RecordCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console);
int StreamCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console);
int CaptureCommand(platform::DeviceServices& services, const Invocation& invocation,
                   const Console& console);
// settings, set-range and set-bandwidth.
int SettingsCommand(platform::DeviceServices& services, const Invocation& invocation,
                    const Console& console);
// The spectrum of a report log; it needs no sensor.
int SpectrumCommand(const Invocation& invocation, const Console& console);
// A report log's reports as CSV or WAV for other tools; it needs no sensor.
int ExportCommand(const Invocation& invocation, const Console& console);
// The vibration figures of a report log's windows; it needs no sensor.
int MetricsCommand(const Invocation& invocation, const Console& console);

// The six-position (or with --zero-only the one-position) calibration of a sensor, stored on
// the answer "y" read from `answers`.
int CalibrateCommand(platform::DeviceServices& services, const Invocation& invocation,
                     const Console& console, std::istream& answers);

// What is on the bus and why each HID interface is or is not a usable sensor.
int DevicesCommand(platform::DeviceServices& services, const Console& console);

// The udev rule, printed or installed; without udev (none) only the word that none is needed.
int UdevRuleCommand(const Invocation& invocation, const Console& console,
                    const std::optional<UdevInstallation>& installation);

// Each named sensor measured as capture does, its reports published to an MQTT broker.
int PublishCommand(platform::DeviceServices& services, const Invocation& invocation,
                   const Console& console);
// The reports published under a prefix, written into one report log per sensor and run.
int SubscribeCommand(const Invocation& invocation, const Console& console);

// Runs the command the invocation names.
int RunCommand(platform::DeviceServices& services, const Invocation& invocation,
               const Console& console);

}  // namespace tarvik::cli
