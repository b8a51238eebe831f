/*
 * Words a file's error code for its user, replacing only the lock conflict's text.
 */
#include "system/file_error_text.h"

namespace tarvik::system {

std::string DescribeFileError(std::error_code error) {
    if (error == std::errc::operation_would_block) {
        return "The file is in use by another program.";
    }
    return error.message();
}

}  // namespace tarvik::system
