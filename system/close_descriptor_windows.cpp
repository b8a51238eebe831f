#include <io.h>

#include "system/close_descriptor.h"

// The descriptors are the C runtime's, each over a Windows handle (_get_osfhandle).
namespace tarvik::system {

int CloseDescriptor(int fd) noexcept {
    return ::_close(fd);
}

}  // namespace tarvik::system
