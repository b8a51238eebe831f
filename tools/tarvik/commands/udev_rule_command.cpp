/*
 * Prints the udev rule for the identifiers in force or, when asked to install it, writes it into
 * the rules folder and has udevadm put it to use. The refusals come before the write, so a run
 * without root changes nothing. After the write the two udevadm commands run in order, and the
 * first that fails ends the command with its message.
 */
#include <system_error>

#include "report_log/whole_file_write.h"
#include "sensor/identifiers_in_force.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/udev_rule.h"

namespace tarvik::cli {

int UdevRuleCommand(const Invocation& invocation, const Console& console,
                    const std::optional<UdevInstallation>& udev) {
    if (!udev) {
        return Complain(console, "udev rules are for Linux; Windows needs none to open the sensors",
                        kExitUsage);
    }
    const UdevInstallation& installation = *udev;
    const std::string rule = UdevRuleText(IdentifiersInForce());
    // Printing needs neither root nor udevadm, which is what lets the rule be piped into sudo tee
    // as the message below shows.
    if (!invocation.install) {
        console.out << rule << std::flush;
        return kExitSuccess;
    }
    const std::filesystem::path path = installation.rulesFolder / kInstalledUdevRuleName;
    const std::vector<std::string> reload{installation.udevadm, "control", "--reload"};
    // A reload alone affects only later events; the trigger replays events for hidraw devices
    // already plugged in, so it has to come second.
    const std::vector<std::string> trigger{installation.udevadm, "trigger",
                                           "--subsystem-match=hidraw"};
    if (!installation.asRoot) {
        return Complain(console,
                        "installing the rule needs root; run:\n"
                        "  tarvik udev-rule | sudo tee " +
                            path.string() +
                            " >/dev/null\n"
                            "  sudo udevadm control --reload\n"
                            "  sudo udevadm trigger --subsystem-match=hidraw",
                        kExitFailure);
    }
    // Written whole beside its place, so udev never reads half a rule.
    if (const std::error_code error =
            report_log::WriteWholeFile(path, system::ExistingFile::Replace, rule)) {
        return FileProblem(console, "cannot write the udev rule '" + path.string() + "'", error);
    }
    console.out << "wrote " << path.string() << '\n' << std::flush;
    // A failure in here leaves the written rule in place. Each command must hold three words,
    // since the text indexes them.
    for (const std::vector<std::string>& command : {reload, trigger}) {
        const std::string text = command[0] + " " + command[1] + " " + command[2];
        const std::optional<std::string> problem =
            installation.run ? installation.run(command)
                             : std::optional<std::string>("cannot be started (no way to run it)");
        if (problem) {
            return Complain(console, text + " " + *problem, kExitFailure);
        }
        console.out << "ran " << text << '\n' << std::flush;
    }
    return kExitSuccess;
}

}  // namespace tarvik::cli
