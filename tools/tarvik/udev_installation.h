#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvik::cli {

// Where udev-rule --install puts the rule and how it tells udev.
struct UdevInstallation {
    std::filesystem::path rulesFolder = "/etc/udev/rules.d";
    std::string udevadm = "udevadm";  // run with fixed arguments, never through a shell
    bool asRoot = false;              // may write the rules folder
};

// This system's, for this run; none on a system without udev (Windows), where the sensors are
// opened without a rule.
std::optional<UdevInstallation> SystemUdevInstallation();

}  // namespace tarvik::cli
