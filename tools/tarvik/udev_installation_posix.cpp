#include <unistd.h>

#include "tools/tarvik/udev_installation.h"

namespace tarvik::cli {

std::optional<UdevInstallation> SystemUdevInstallation() {
    return UdevInstallation{.asRoot = ::geteuid() == 0};
}

}  // namespace tarvik::cli
