#include "sensor/bounded_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/unique_fd.h"

namespace tarvik {

namespace {

// Up to `limit` + 1 bytes of the file, so that the caller sees when it is too large.
std::optional<std::string> ReadAtMost(int fd, std::size_t limit) {
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= limit) {
        const ssize_t count = ::read(fd, chunk, std::min(sizeof chunk, limit + 1 - text.size()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(count));
    }
    return text;
}

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                             : std::to_string(bytes / 1024) + " KiB";
}

}  // namespace

std::optional<std::string> ReadBoundedRegularFile(const std::string& path, std::size_t limit,
                                                  std::string_view kind, std::string& problem) {
    const auto fail = [&](const std::string& text) {
        problem = text;
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; the type is checked on the
    // open file so that the path cannot change in between.
    const platform::UniqueFd file(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen()) {
        return fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (S_ISDIR(status.st_mode)) {
        return fail("is a folder, not a " + std::string(kind));
    }
    if (!S_ISREG(status.st_mode)) {
        return fail("is not a regular file");
    }
    const std::string tooLarge = "is larger than " + SizeText(limit);
    if (static_cast<std::uint64_t>(status.st_size) > limit) {
        return fail(tooLarge);
    }
    // The size may change while reading, and some files tell none.
    auto text = ReadAtMost(file.Get(), limit);
    if (!text) {
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (text->size() > limit) {
        return fail(tooLarge);
    }
    return text;
}

}  // namespace tarvik
