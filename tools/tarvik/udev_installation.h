#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::cli {

// Runs a program with exactly these arguments and waits for it: none when it exited with 0,
// else what went wrong (RunProgram of program_run.h).
using ProgramRunner = std::optional<std::string> (*)(const std::vector<std::string>& argv);

// Where udev-rule --install puts the rule and how it tells udev.
struct UdevInstallation {
    std::filesystem::path rulesFolder = "/etc/udev/rules.d";
    std::string udevadm = "udevadm";  // run with fixed arguments, never through a shell
    bool asRoot = false;              // may write the rules folder
    ProgramRunner run = nullptr;      // runs udevadm; RunProgram on a system with udev
};

// This system's, for this run; none on a system without udev (Windows), where the sensors are
// opened without a rule.
std::optional<UdevInstallation> SystemUdevInstallation();

}  // namespace tarvik::cli
