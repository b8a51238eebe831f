#pragma once

#include <array>
#include <cstdint>
#include <streambuf>
#include <system_error>

namespace tarvik::cli {

// A stream buffer over a file descriptor (standard output) whose writes never block past a
// stop request: where the reader stalls (a full pipe nobody reads), it waits for room only
// until StopSignals says to stop, then fails, so the run ends as the signal asked. Output that
// can go on is still written after a stop request. When the system refuses a write to a regular
// file (a full disk), the line it cut is taken back off the file's end, so the file ends in a
// whole line.
class StoppableOutput final : public std::streambuf {
  public:
    explicit StoppableOutput(int fd) : fd_(fd) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    StoppableOutput(const StoppableOutput&) = delete;
    StoppableOutput& operator=(const StoppableOutput&) = delete;
    ~StoppableOutput() override { sync(); }

    // The first write the system refused (a full disk, say); none while every write went, and
    // none for output dropped on a stop request.
    std::error_code WriteFailure() const { return writeFailure_; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    // Writes the buffered bytes; false when they could not all be written.
    bool Drain();
    // Bytes from `from` to `to` were written.
    void NoteWritten(const char* from, const char* to);
    void NoteWriteFailure(std::error_code failure);
    // Shortens a regular file by the bytes written since its last line end (the system's part).
    void CutPartialLine();

    int fd_;
    std::array<char, 4096> buffer_{};
    std::error_code writeFailure_;
    std::uint64_t bytesSinceLineEnd_ = 0;
};

}  // namespace tarvik::cli
