#pragma once

#include <string>
#include <system_error>

namespace tarvik {

// A failure of a file the user chose, as the user reads it: the system's reason, or that another
// program holds the file.
std::string DescribeFileError(std::error_code error);

}  // namespace tarvik
