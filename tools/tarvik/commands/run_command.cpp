/*
 * Hands a parsed invocation to the function that carries out its command and returns that
 * function's exit status unchanged. Each function is passed only the services, invocation or
 * streams its own signature takes.
 */
#include "tools/tarvik/commands/commands.h"

#include <iostream>

namespace tarvik::cli {

int RunCommand(platform::DeviceServices& services, const Invocation& invocation,
               const Console& console) {
    switch (invocation.command) {
        case Command::List:
            return ListCommand(services, console);
        case Command::Record:
            return RecordCommand(services, invocation, console);
        case Command::Stream:
            return StreamCommand(services, invocation, console);
        case Command::Capture:
            return CaptureCommand(services, invocation, console);
        // Showing the settings and changing either of them share one function, which looks at
        // invocation.command again to tell the three apart.
        case Command::Settings:
        case Command::SetRange:
        case Command::SetBandwidth:
            return SettingsCommand(services, invocation, console);
        case Command::Devices:
            return DevicesCommand(services, console);
        case Command::UdevRule:
            return UdevRuleCommand(invocation, console, SystemUdevInstallation());
        case Command::Spectrum:
            return SpectrumCommand(invocation, console);
        case Command::Export:
            return ExportCommand(invocation, console);
        case Command::Metrics:
            return MetricsCommand(invocation, console);
        case Command::Calibrate:
            // Standard input is handed in as a parameter here, so the function can be given
            // another stream to read from.
            return CalibrateCommand(services, invocation, console, std::cin);
        case Command::Publish:
            return PublishCommand(services, invocation, console);
        case Command::Subscribe:
            return SubscribeCommand(invocation, console);
    }
    // Reached only by a value that matches no case. The switch has no default, so a compiler that
    // warns of unhandled enumerators can point out a new Command.
    return kExitUsage;
}

}  // namespace tarvik::cli
