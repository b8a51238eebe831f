/*
 * Sends each request to the emulated-hidraw host over a fresh Unix socket connection, whose path
 * comes from the environment, and turns every failure into an "error: ..." text.
 */
#include "tests/emulated_hidraw/control_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace tarvik::testing {

std::string EmulatedHidrawControlPath() {
    const char* path = std::getenv("TARVIK_EMULATED_HIDRAW_CONTROL");
    return path == nullptr ? std::string() : std::string(path);
}

std::string AskEmulatedHidrawHost(const std::string& request) {
    const std::string path = EmulatedHidrawControlPath();
    sockaddr_un address{};
    // A path as long as sun_path is refused too, because the copy below includes the terminating
    // zero.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return "error: no host";
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return "error: no socket";
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::array<char, 4096> answer{};
    ssize_t size = -1;
    // A partly sent request counts as a failure. An answer of size 0 is valid and becomes an empty
    // string, as for a node with no written reports.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        size = recv(fd, answer.data(), answer.size(), 0);
    }
    close(fd);
    return size < 0 ? "error: no answer"
                    : std::string(answer.data(), static_cast<std::size_t>(size));
}

}  // namespace tarvik::testing
