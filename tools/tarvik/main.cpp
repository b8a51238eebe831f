// The command-line tool's composition root: reads the command line, puts the configured sensor
// identifiers in force, picks the device services (real or simulated) and runs the command on
// them.
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/device_services_factory.h"
#include "sensor/identifiers_in_force.h"
#include "tools/tarvik/command_line.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/console.h"
#include "tools/tarvik/program_arguments.h"
#include "tools/tarvik/stoppable_output.h"

int main(int argc, char** argv) {
    using namespace tarvik::cli;
    // Results go through a buffer of our own, so a stop request ends a run whose reader stalls.
    StoppableOutput standardOutput(StandardOutputForBytes());
    std::ostream out(&standardOutput);
    const Console console{out, std::cerr, StandardErrorIsTerminal(), StandardOutputIsTerminal()};
    const std::vector<std::string> typed = ProgramArguments(argc, argv);
    const std::vector<std::string_view> arguments(typed.begin(), typed.end());
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    switch (parsed.action) {
        case ParsedCommandLine::Action::ShowHelp:
            std::cout << UsageText() << std::flush;
            return kExitSuccess;
        case ParsedCommandLine::Action::ShowVersion:
            std::cout << "tarvik " << TARVIK_VERSION << std::endl;
            return kExitSuccess;
        case ParsedCommandLine::Action::UsageError:
            return Complain(console, parsed.error + "\nTry 'tarvik --help' for more information.",
                            kExitUsage);
        case ParsedCommandLine::Action::RunCommand:
            break;
    }

    // Before the device services, whose simulated sensors take their defaults from them.
    const tarvik::LoadedIdentifiers identifiers =
        tarvik::LoadSensorIdentifiers(tarvik::StandardIdentifierPlaces());
    if (!identifiers.error.empty()) {
        // The rule is for the configured identifiers; the built-in ones have the packaged rule.
        if (parsed.invocation.command == Command::UdevRule) {
            return Complain(console, identifiers.error + "; no udev rule written", kExitFailure);
        }
        Complain(console, identifiers.error + "; using the built-in identifiers", kExitFailure);
    }
    tarvik::PutIdentifiersInForce(identifiers.configured);

    std::string error;
    const std::unique_ptr<tarvik::platform::DeviceServices> services =
        tarvik::backends::CreateDeviceServices(parsed.invocation.backend, error);
    if (!services) {
        return Complain(console, error, kExitUsage);
    }
    const int status = RunCommand(*services, parsed.invocation, console);
    out.flush();
    if (const std::error_code failure = standardOutput.WriteFailure()) {
        return Complain(console, "writing standard output failed: " + failure.message(),
                        kExitFailure);
    }
    return status;
}
