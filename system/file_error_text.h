#pragma once

#include <string>
#include <system_error>

namespace tarvik::system {

// A failure of a file the programs write or read, as its user reads it: the system's reason,
// or that another program holds the file (the lock the text files take).
std::string DescribeFileError(std::error_code error);

}  // namespace tarvik::system
