#pragma once

#include <system_error>

namespace tarvik::system {

// An open file descriptor, closed when it goes; -1 holds none.
class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Closes the one held, whose close failure nobody would read, and takes `fd`.
    void Reset(int fd = -1) noexcept;

    // Closes the one held now, for a caller that reports a failed close; an interrupted close
    // has closed the descriptor all the same and is no failure.
    std::error_code Close() noexcept;

  private:
    int Release() noexcept;

    int fd_;
};

}  // namespace tarvik::system
