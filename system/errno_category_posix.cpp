/*
 * Names the category for errno values: on POSIX, the system one.
 */
#include "system/last_error.h"

namespace tarvik::system {

const std::error_category& ErrnoCategory() {
    return std::system_category();
}

}  // namespace tarvik::system
