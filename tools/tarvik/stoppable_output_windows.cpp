#include <io.h>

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
        next += written;
    }
    const bool all = next == end;
    // What could not be written is dropped, so a later flush does not wait for it again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return all;
}

}  // namespace tarvik::cli
