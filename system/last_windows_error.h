#pragma once

#include <system_error>

namespace tarvik::system {

// What the Windows call that just failed left in GetLastError, as the errno value the C runtime
// would give, so callers compare and word it as they do LastError().
std::error_code LastWindowsError();

}  // namespace tarvik::system
