/*
 * Turns a count of lines and a time left into text and keeps that text on a single terminal line.
 * Update limits how often the line is rewritten, Finish writes the last state and ends the line,
 * and both draw through Show. The time of the last rewrite also records whether a line was ever
 * drawn, which Finish depends on.
 */
#include "tools/tarvik/progress_line.h"

#include <cstdio>
#include <limits>

#include "tools/tarvik/count_text.h"

namespace tarvik::cli {

namespace {

constexpr std::chrono::seconds kRewriteEvery{1};

// Rounding up comes before the choice of format: 64001 ms is 65 s, "01:05", and 3599001 ms is 3600
// s, already "1:00:00".
std::string Clock(std::chrono::milliseconds left) {
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(left).count();
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(
            text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

}  // namespace

std::optional<std::chrono::milliseconds> Duration(std::int64_t ticks,
                                                  std::chrono::milliseconds period) {
    // The limit is divided instead of the ticks multiplied, so the check itself cannot overflow;
    // the period is tested first, which also rules out a division by zero.
    if (ticks < 0 || period.count() <= 0 ||
        ticks > std::numeric_limits<std::int64_t>::max() / period.count()) {
        return std::nullopt;
    }
    return ticks * period;
}

std::string ProgressText(std::int64_t lines, std::optional<std::chrono::milliseconds> left) {
    std::string text = CountText(lines, "line") + " written";
    if (left) {
        text += ", " + Clock(*left) + " left";
    }
    return text;
}

bool ShowsProgress(bool terminal, std::optional<std::chrono::milliseconds> runLength) {
    return terminal && (!runLength || *runLength >= kProgressFrom);
}

void ProgressLine::Update(std::int64_t lines, std::optional<std::chrono::milliseconds> left,
                          std::chrono::steady_clock::time_point now) {
    // With no rewrite yet the interval is not asked for, so the first call on a shown line draws
    // at once.
    if (!shown_ || (lastShown_ && now - *lastShown_ < kRewriteEvery)) {
        return;
    }
    lastShown_ = now;
    Show(ProgressText(lines, left));
}

void ProgressLine::Finish(std::int64_t lines) {
    if (!lastShown_) {
        return;
    }
    Show(ProgressText(lines, std::nullopt));
    terminal_ << '\n' << std::flush;
}

void ProgressLine::Show(const std::string& text) {
    // Blanks cover what is left of a longer line before.
    const std::size_t blanks = lastLength_ > text.size() ? lastLength_ - text.size() : 0;
    terminal_ << '\r' << text << std::string(blanks, ' ') << std::flush;
    // The length without the blanks: after 40 characters, a text of 33 gets 7 blanks, and the next
    // one has only 33 to cover.
    lastLength_ = text.size();
}

}  // namespace tarvik::cli
