/*
 * Names the generic category for errno values, as Windows' system category describes Win32 codes.
 */
#include "system/last_error.h"

namespace tarvik::system {

const std::error_category& ErrnoCategory() {
    return std::generic_category();
}

}  // namespace tarvik::system
