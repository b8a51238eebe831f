// Preloaded into programs that run beside the emulated sensors: an open of /dev/hidrawN that is
// a Unix socket connects to it (each open a connection of its own, as each open of a hidraw
// node gets a report queue of its own), and the hidraw ioctls on such a connection are answered
// from the interface's sysfs entry, as the kernel answers them. Everything else goes to libc.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kNodePrefix[] = "/dev/hidraw";
constexpr int kHidBusUsb = 3;

using OpenFunction = int (*)(const char*, int, ...);
using IoctlFunction = int (*)(int, unsigned long, ...);

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool IsEmulatedNode(const char* path) {
    struct stat status;
    return path != nullptr && std::strncmp(path, kNodePrefix, sizeof kNodePrefix - 1) == 0 &&
           stat(path, &status) == 0 && S_ISSOCK(status.st_mode);
}

int ConnectNode(const char* path, int flags) {
    int type = SOCK_SEQPACKET;
    if ((flags & O_CLOEXEC) != 0) {
        type |= SOCK_CLOEXEC;
    }
    if ((flags & O_NONBLOCK) != 0) {
        type |= SOCK_NONBLOCK;
    }
    const int fd = socket(AF_UNIX, type, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(fd);
        // A node whose emulator has gone behaves like one whose device has gone.
        errno = error == ECONNREFUSED ? ENODEV : error;
        return -1;
    }
    return fd;
}

int OpenNode(const char* path, int flags, va_list rest, OpenFunction real) {
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        mode = static_cast<mode_t>(va_arg(rest, int));
    }
    if (IsEmulatedNode(path)) {
        return ConnectNode(path, flags);
    }
    return real(path, flags, mode);
}

// The node name ("hidraw9") that a connection leads to; false for any other descriptor.
bool NodeOfDescriptor(int fd, char* name, std::size_t size) {
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) {
        return false;
    }
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sun_family != AF_UNIX ||
        std::strncmp(peer.sun_path, kNodePrefix, sizeof kNodePrefix - 1) != 0) {
        return false;
    }
    std::snprintf(name, size, "%s", peer.sun_path + std::strlen("/dev/"));
    return true;
}

// Reads a sysfs file of the node's HID device into `buffer`; the byte count, or -1.
ssize_t ReadDeviceFile(const char* node, const char* file, void* buffer, std::size_t size) {
    char path[256];
    std::snprintf(path, sizeof path, "/sys/class/hidraw/%s/device/%s", node, file);
    static const OpenFunction realOpen = Next<OpenFunction>("open");
    const int fd = realOpen(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const ssize_t count = read(fd, buffer, size);
    close(fd);
    return count;
}

int Fail(int error) {
    errno = error;
    return -1;
}

int AnswerHidrawIoctl(const char* node, unsigned long request, void* argument) {
    if (request == HIDIOCGRDESCSIZE || request == HIDIOCGRDESC) {
        hidraw_report_descriptor descriptor{};
        const ssize_t size =
            ReadDeviceFile(node, "report_descriptor", descriptor.value, sizeof descriptor.value);
        if (size < 0) {
            return Fail(EIO);
        }
        if (request == HIDIOCGRDESCSIZE) {
            *static_cast<int*>(argument) = static_cast<int>(size);
            return 0;
        }
        auto* wanted = static_cast<hidraw_report_descriptor*>(argument);
        if (wanted->size > static_cast<__u32>(size)) {
            return Fail(EINVAL);
        }
        std::memcpy(wanted->value, descriptor.value, wanted->size);
        return 0;
    }
    if (request == HIDIOCGRAWINFO) {
        char uevent[1024] = {};
        if (ReadDeviceFile(node, "uevent", uevent, sizeof uevent - 1) < 0) {
            return Fail(EIO);
        }
        unsigned bus = 0;
        unsigned vendor = 0;
        unsigned product = 0;
        const char* id = std::strstr(uevent, "HID_ID=");
        if (id == nullptr || std::sscanf(id, "HID_ID=%x:%x:%x", &bus, &vendor, &product) != 3) {
            return Fail(EIO);
        }
        auto* info = static_cast<hidraw_devinfo*>(argument);
        info->bustype = static_cast<__u32>(bus == 0 ? kHidBusUsb : bus);
        info->vendor = static_cast<__s16>(vendor);
        info->product = static_cast<__s16>(product);
        return 0;
    }
    return Fail(ENOTTY);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    static const OpenFunction real = Next<OpenFunction>("open");
    const int fd = OpenNode(path, flags, rest, real);
    va_end(rest);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    static const OpenFunction real = Next<OpenFunction>("open64");
    const int fd = OpenNode(path, flags, rest, real);
    va_end(rest);
    return fd;
}

int ioctl(int fd, unsigned long request, ...) {
    va_list rest;
    va_start(rest, request);
    void* argument = va_arg(rest, void*);
    va_end(rest);
    char node[sizeof(sockaddr_un::sun_path)];
    if (NodeOfDescriptor(fd, node, sizeof node)) {
        return AnswerHidrawIoctl(node, request, argument);
    }
    static const IoctlFunction real = Next<IoctlFunction>("ioctl");
    return real(fd, request, argument);
}

}  // extern "C"
