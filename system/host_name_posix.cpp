/*
 * Asks gethostname for the name.
 */
#include <unistd.h>

#include <array>

#include "system/host_name.h"

namespace tarvik::system {

std::string HostName() {
    std::array<char, 256> name{};
    // The last byte stays zero, so the text ends even if the name fills the rest.
    if (gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    return name.data();
}

}  // namespace tarvik::system
