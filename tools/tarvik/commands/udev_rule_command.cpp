#include <cerrno>
#include <fstream>
#include <system_error>

#include "sensor/identifiers_in_force.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/program_run.h"
#include "tools/tarvik/udev_rule.h"

namespace tarvik::cli {

namespace {

// Written beside its final name and renamed over it, so udev never reads half a rule.
std::error_code WriteRule(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path written = path.string() + ".new";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            const std::error_code error(errno != 0 ? errno : EIO, std::generic_category());
            std::error_code ignored;
            std::filesystem::remove(written, ignored);
            return error;
        }
    }
    std::error_code error;
    std::filesystem::rename(written, path, error);
    return error;
}

}  // namespace

int UdevRuleCommand(const Invocation& invocation, const Console& console,
                    const UdevInstallation& installation) {
    const std::string rule = UdevRuleText(IdentifiersInForce());
    if (!invocation.install) {
        console.out << rule << std::flush;
        return kExitSuccess;
    }
    const std::filesystem::path path = installation.rulesFolder / kInstalledUdevRuleName;
    const std::vector<std::string> reload{installation.udevadm, "control", "--reload"};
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
    if (const std::error_code error = WriteRule(path, rule)) {
        return FileProblem(console, "cannot write the udev rule '" + path.string() + "'", error);
    }
    console.out << "wrote " << path.string() << '\n' << std::flush;
    for (const std::vector<std::string>& command : {reload, trigger}) {
        const std::string text = command[0] + " " + command[1] + " " + command[2];
        if (const std::optional<std::string> problem = RunProgram(command)) {
            return Complain(console, text + " " + *problem, kExitFailure);
        }
        console.out << "ran " << text << '\n' << std::flush;
    }
    return kExitSuccess;
}

}  // namespace tarvik::cli
