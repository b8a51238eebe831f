#pragma once

#include <array>
#include <streambuf>
#include <system_error>

namespace tarvik::cli {

// A stream buffer over a file descriptor (standard output) whose writes never block past a
// stop request: where the reader stalls (a full pipe nobody reads), it waits for room only
// until StopSignals says to stop, then fails, so the run ends as the signal asked. Output that
// can go on is still written after a stop request.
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
    void NoteWriteFailure(std::error_code failure);

    int fd_;
    std::array<char, 4096> buffer_{};
    std::error_code writeFailure_;
};

}  // namespace tarvik::cli
