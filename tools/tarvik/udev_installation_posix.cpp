/*
 * Sets only the root check and the runner; the folder and udevadm's name keep their defaults.
 */
#include <unistd.h>

#include "tools/tarvik/program_run.h"
#include "tools/tarvik/udev_installation.h"

namespace tarvik::cli {

std::optional<UdevInstallation> SystemUdevInstallation() {
    return UdevInstallation{.asRoot = ::geteuid() == 0, .run = RunProgram};
}

}  // namespace tarvik::cli
