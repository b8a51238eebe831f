/*
 * Sends a whole buffer through a FileOps, and holds the shared native instance.
 */
#include "system/file_ops.h"

namespace tarvik::system {

FileOps& SystemFileOps() {
    static NativeFileOps ops;
    return ops;
}

std::error_code WriteAll(FileOps& ops, int fd, std::string_view bytes, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        std::size_t taken = 0;
        std::error_code error = ops.Write(fd, bytes.substr(written), taken);
        // Without this, a write that takes 0 bytes would repeat forever.
        if (!error && taken == 0) {
            error = std::make_error_code(std::errc::io_error);
        }
        if (error) {
            return error;
        }
        // Of 10 bytes with 4 taken, the next write gets the last 6.
        written += taken;
    }
    return {};
}

}  // namespace tarvik::system
