#include "tools/tarvik/stoppable_output.h"

// Drain, the part that writes, is the system's (stoppable_output_posix.cpp, _windows.cpp).
namespace tarvik::cli {

std::streambuf::int_type StoppableOutput::overflow(int_type c) {
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

void StoppableOutput::NoteWriteFailure(std::error_code failure) {
    if (!writeFailure_) {
        writeFailure_ = failure;
    }
}

int StoppableOutput::sync() {
    return Drain() ? 0 : -1;
}

}  // namespace tarvik::cli
