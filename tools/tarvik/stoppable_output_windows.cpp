#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "system/last_error.h"
#include "tools/tarvik/stoppable_output.h"

namespace tarvik::cli {

// Windows offers no wait for room in an anonymous pipe, so here a write to a reader that
// stalls blocks until it reads again; a console's close ends the process all the same.
bool StoppableOutput::Drain() {
    const char* next = pbase();
    const char* const end = pptr();
    while (next < end) {
        const int written = ::_write(
            fd_, next, static_cast<unsigned>(std::min<std::ptrdiff_t>(end - next, INT_MAX)));
        if (written <= 0) {
            NoteWriteFailure(written < 0 ? system::LastError()
                                         : std::make_error_code(std::errc::io_error));
            break;
        }
        NoteWritten(next, next + written);
        next += written;
    }
    const bool all = next == end;
    // What could not be written is dropped, so a later flush does not wait for it again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return all;
}

void StoppableOutput::CutPartialLine() {
    struct _stat64 file {};
    if (bytesSinceLineEnd_ == 0 || ::_fstat64(fd_, &file) != 0 || (file.st_mode & _S_IFREG) == 0) {
        return;
    }
    const __int64 end = ::_lseeki64(fd_, 0, SEEK_CUR);
    if (end >= 0 && static_cast<std::uint64_t>(end) >= bytesSinceLineEnd_) {
        // Best effort: the write's failure is told whatever happens here.
        static_cast<void>(::_chsize_s(fd_, end - static_cast<__int64>(bytesSinceLineEnd_)));
    }
}

}  // namespace tarvik::cli
