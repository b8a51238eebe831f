/*
 * Gives an empty optional, which callers must test before using it.
 */
#include "tools/tarvik/udev_installation.h"

namespace tarvik::cli {

std::optional<UdevInstallation> SystemUdevInstallation() {
    return std::nullopt;
}

}  // namespace tarvik::cli
