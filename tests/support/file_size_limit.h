#pragma once

#include <cstdint>
#include <memory>

namespace tarvik::testing {

// Whether this system can limit the size of the files a process writes. Windows cannot; a test
// that needs the limit skips there.
bool FileSizeLimitAvailable();

// Makes every write of this process beyond `bytes` into a file fail with EFBIG, as a full disk
// would, until the limit goes out of scope. Does nothing where no limit is available.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    struct Previous;
    std::unique_ptr<Previous> previous_;
};

}  // namespace tarvik::testing
