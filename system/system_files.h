#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "system/unique_fd.h"

namespace tarvik::system {

// The system's file calls that the text files and Save share, on descriptors and path names
// as the system spells them (UTF-16 on Windows), so the code above needs no system header.

enum class FileOpening {
    Read,
    // For outside input: a FIFO or device neither waits for a writer nor becomes the terminal.
    ReadWithoutWaiting,
    // An existing file, unchanged, only to hold it (Save's target).
    WriteWithoutWaiting,
    AppendExisting,
    // Made by this call or not at all: fails with file_exists when the name is taken.
    AppendNew,
};

// None, with the system's reason in `error`, when the file cannot be opened that way.
system::UniqueFd OpenFile(const std::filesystem::path& path, FileOpening opening,
                          std::error_code& error);

enum class FileLock { Shared, Exclusive };

// Locks the open file against other openings without waiting: a lock that conflicts with
// another's fails with operation_would_block. Advisory: it keeps out only those who lock too.
std::error_code LockFile(int fd, FileLock lock);

enum class FileKind { Regular, Folder, Other };

struct FileFacts {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    // The last change to the file's data, in the system's own unit (ns since 1970 on POSIX, 100 ns
    // since 1601 on Windows): only ever compared with another of the same system.
    std::int64_t modified = 0;
};

std::error_code FactsOfOpenFile(int fd, FileFacts& facts);

// Moves the file position of `fd` to `offset` bytes from the start.
std::error_code SeekTo(int fd, std::uint64_t offset);

// One read of at most `size` bytes: how many came (0 at the end), or -1 with `error` set.
std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size, std::error_code& error);

// Reads until `size` bytes came or the file ended: how many came, or -1 with `error` set.
inline std::ptrdiff_t ReadFully(int fd, char* buffer, std::size_t size, std::error_code& error) {
    std::size_t filled = 0;
    while (filled < size) {
        const std::ptrdiff_t count = ReadSome(fd, buffer + filled, size - filled, error);
        if (count < 0) {
            return -1;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    return static_cast<std::ptrdiff_t>(filled);
}

// Removes the file open as `fd` while `path` still leads to it, never another one put there
// meanwhile.
void RemoveOpenFile(int fd, const std::filesystem::path& path);

}  // namespace tarvik::system
