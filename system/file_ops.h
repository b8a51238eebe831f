#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace tarvik::system {

// The operations a text writer needs on a file it holds open, behind an interface so tests
// can fill the disk or slow the medium down without a real one. Implementations are called
// from more than one thread.
class FileOps {
  public:
    virtual ~FileOps() = default;

    // One write; it may write fewer bytes than asked, as the system call may.
    virtual std::error_code Write(int fd, std::string_view bytes, std::size_t& written) = 0;

    // Returns once the file's data is on the medium.
    virtual std::error_code SyncData(int fd) = 0;

    virtual std::error_code Truncate(int fd, std::uint64_t length) = 0;
};

// The system's own file operations (file_ops_posix.cpp, file_ops_windows.cpp).
class NativeFileOps : public FileOps {
  public:
    std::error_code Write(int fd, std::string_view bytes, std::size_t& written) override;
    std::error_code SyncData(int fd) override;
    std::error_code Truncate(int fd, std::uint64_t length) override;
};

// The one instance of the system's operations, the writers' default.
FileOps& SystemFileOps();

// Writes all of `bytes`, write after write; a write that takes nothing and reports nothing fails
// with io_error, as it would again. `written` tells how many bytes went, also on a failure.
std::error_code WriteAll(FileOps& ops, int fd, std::string_view bytes, std::size_t& written);

}  // namespace tarvik::system
