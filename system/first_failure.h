#pragma once

#include <mutex>
#include <system_error>

namespace tarvik::system {

// The first failure of a writer, noted by any of its threads and reported once.
class FirstFailure {
  public:
    // Keeps `error` when it is the first; no error is no failure.
    void Note(std::error_code error);

    // The first failure, if it has not been returned before.
    std::error_code TakeUnreported();

    bool Any();

    // Forgets every failure, for a file opened anew.
    void Clear();

  private:
    std::mutex mutex_;
    std::error_code failure_;  // guarded by mutex_
    bool reported_ = false;    // guarded by mutex_
};

}  // namespace tarvik::system
