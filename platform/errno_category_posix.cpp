/*
 * On POSIX errno values are the system's own codes, hence system_category.
 */
#include "platform/last_error.h"

namespace tarvik::platform {

const std::error_category& ErrnoCategory() {
    return std::system_category();
}

}  // namespace tarvik::platform
