/*
 * Errno values need generic_category here, because system_category reads numbers as Win32 errors.
 */
#include "platform/last_error.h"

namespace tarvik::platform {

const std::error_category& ErrnoCategory() {
    return std::generic_category();
}

}  // namespace tarvik::platform
