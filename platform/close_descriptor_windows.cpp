#include <io.h>

#include "platform/close_descriptor.h"

// The descriptors are the C runtime's, each over a Windows handle (_get_osfhandle).
namespace tarvik::platform {

int CloseDescriptor(int fd) noexcept {
    return ::_close(fd);
}

}  // namespace tarvik::platform
