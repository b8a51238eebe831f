#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

// The progress of a long run that writes a file, shown as one line that rewrites itself on a
// terminal: "1200 lines written, 01:05 left".
namespace tarvik::cli {

// Runs at least this long show their progress.
inline constexpr std::chrono::seconds kProgressFrom{5};

// How long `ticks` periods last; none when that is beyond counting, as for a count that
// stands for "until stopped".
std::optional<std::chrono::milliseconds> Duration(std::int64_t ticks,
                                                  std::chrono::milliseconds period);

// "1 line written", "12 lines written, 01:05 left"; the time is rounded up to whole seconds and
// shown as mm:ss, as h:mm:ss from an hour up. Without a time left, only the lines.
std::string ProgressText(std::int64_t lines, std::optional<std::chrono::milliseconds> left);

// Whether a run shows its progress: only on a terminal, and only when it lasts at least
// kProgressFrom; a run of no known length counts as long.
bool ShowsProgress(bool terminal, std::optional<std::chrono::milliseconds> runLength);

// The line on the terminal. Used by one thread at a time.
class ProgressLine {
  public:
    // Writes nothing at all unless `shown`.
    ProgressLine(std::ostream& terminal, bool shown) : terminal_(terminal), shown_(shown) {}

    // After each line written: rewrites the line, at most once a second (`now` from a steady
    // clock).
    void Update(std::int64_t lines, std::optional<std::chrono::milliseconds> left,
                std::chrono::steady_clock::time_point now);

    // Rewrites the line a last time with the lines written, without the time, and ends it, so
    // that what follows starts on a line of its own. Nothing when no line was shown.
    void Finish(std::int64_t lines);

  private:
    void Show(const std::string& text);

    std::ostream& terminal_;
    const bool shown_;
    std::optional<std::chrono::steady_clock::time_point> lastShown_;
    std::size_t lastLength_ = 0;
};

}  // namespace tarvik::cli
