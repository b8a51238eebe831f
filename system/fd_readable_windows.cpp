#include <io.h>
#include <windows.h>

#include "system/fd_readable.h"

namespace tarvik::system {

// The change notifications are pipes (ChangeSignal), the one kind looked at this way.
bool ReadableNow(int fd) {
    if (fd < 0) {
        return false;
    }
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD available = 0;
    return handle != INVALID_HANDLE_VALUE &&
           ::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) && available > 0;
}

}  // namespace tarvik::system
