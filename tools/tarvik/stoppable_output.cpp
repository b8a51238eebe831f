/*
 * Joins the standard stream buffer hooks to Drain, so a full buffer and a flush both empty it, and
 * counts the bytes since the last line end for CutPartialLine to take back.
 */
#include "tools/tarvik/stoppable_output.h"

#include <string_view>

// Drain and CutPartialLine, the parts that touch the file, are the system's
// (stoppable_output_posix.cpp, _windows.cpp).
namespace tarvik::cli {

std::streambuf::int_type StoppableOutput::overflow(int_type c) {
    if (!Drain()) {
        return traits_type::eof();
    }
    // Drain has reset the put area, so the character that found no room goes in first; eof only
    // asks for the drain.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

void StoppableOutput::NoteWritten(const char* from, const char* to) {
    const std::string_view written(from, static_cast<std::size_t>(to - from));
    const std::size_t lineEnd = written.rfind('\n');
    // Writing "ab\ncd" leaves 2; a further "ef" makes it 4.
    bytesSinceLineEnd_ = lineEnd == std::string_view::npos ? bytesSinceLineEnd_ + written.size()
                                                           : written.size() - lineEnd - 1;
}

void StoppableOutput::NoteWriteFailure(std::error_code failure) {
    if (!writeFailure_) {
        writeFailure_ = failure;
        CutPartialLine();
    }
}

int StoppableOutput::sync() {
    return Drain() ? 0 : -1;
}

}  // namespace tarvik::cli
