/*
 * Writes moments as local ISO 8601 text and reads such text back. Reading moves one position
 * through the text with two small helpers, which advance it only on success, so the parser can try
 * one character and then another at the same place. The date and time ranges are checked after the
 * whole text has matched, and the moment is computed last from the written fields and their
 * offset.
 */
#include "mqtt/iso_time.h"

#include <cstdio>
#include <ctime>

namespace tarvik::mqtt {

namespace {

using Clock = std::chrono::system_clock;

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2200;

// Reads exactly `digits` decimal digits at `position`, moving past them.
std::optional<int> Digits(std::string_view text, std::size_t& position, std::size_t digits) {
    if (position + digits > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[position + i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Callers ask for at most 4 digits, so the value stays far inside an int.
        value = value * 10 + (c - '0');
    }
    position += digits;
    return value;
}

bool Take(std::string_view text, std::size_t& position, char expected) {
    if (position < text.size() && text[position] == expected) {
        ++position;
        return true;
    }
    return false;
}

}  // namespace

std::string FormatIsoTime(Clock::time_point moment) {
    // Rounding down instead of towards zero keeps times before 1970 right: 1 ms before the epoch
    // is second -1 with 999 ms.
    const auto milliseconds =
        std::chrono::floor<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(
        std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count());
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is in seconds east of UTC: -12600 gives -210 minutes, written "-03:30". The sign
    // is written apart from the size, because an offset of -30 minutes has 0 hours, which could
    // not carry it.
    const long offset = local.tm_gmtoff / 60;
    const long offsetSize = offset < 0 ? -offset : offset;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec,
                  static_cast<int>(((milliseconds % 1000) + 1000) % 1000), offset < 0 ? '-' : '+',
                  offsetSize / 60, offsetSize % 60);
    return text;
}

std::optional<IsoTime> ParseIsoTime(std::string_view text) {
    IsoTime time;
    std::size_t at = 0;
    const auto year = Digits(text, at, 4);
    if (!year || !Take(text, at, '-')) {
        return std::nullopt;
    }
    const auto month = Digits(text, at, 2);
    if (!month || !Take(text, at, '-')) {
        return std::nullopt;
    }
    const auto day = Digits(text, at, 2);
    if (!day || !Take(text, at, 'T')) {
        return std::nullopt;
    }
    const auto hour = Digits(text, at, 2);
    if (!hour || !Take(text, at, ':')) {
        return std::nullopt;
    }
    const auto minute = Digits(text, at, 2);
    if (!minute || !Take(text, at, ':')) {
        return std::nullopt;
    }
    const auto second = Digits(text, at, 2);
    if (!second) {
        return std::nullopt;
    }
    if (Take(text, at, '.')) {
        std::size_t digits = 0;
        int millisecond = 0;
        // Digits past the third are read and dropped, not rounded: ".1259" gives 125. A tenth
        // digit stays unread where the offset must begin, and the text is refused.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 9) {
            if (digits < 3) {
                millisecond = millisecond * 10 + (text[at] - '0');
            }
            ++digits;
            ++at;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        // Fewer than three digits are scaled up to milliseconds: ".5" reads 5 and becomes 500.
        for (std::size_t i = digits; i < 3; ++i) {
            millisecond *= 10;
        }
        time.millisecond = millisecond;
    }
    int offset = 0;
    if (!Take(text, at, 'Z')) {
        // The sign has to be looked at before Take moves past it.
        const bool west = at < text.size() && text[at] == '-';
        if (!Take(text, at, '+') && !Take(text, at, '-')) {
            return std::nullopt;
        }
        const auto hours = Digits(text, at, 2);
        if (!hours || !Take(text, at, ':')) {
            return std::nullopt;
        }
        const auto minutes = Digits(text, at, 2);
        if (!minutes || *hours > 23 || *minutes > 59) {
            return std::nullopt;
        }
        offset = (west ? -1 : 1) * (*hours * 60 + *minutes);
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    // Built from numbers not yet checked: ok() below refuses a 30 February, and the conversion to
    // sys_days further down relies on that.
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // The system clock counts nanoseconds in 64 bits, which end in 2262.
    if (!date.ok() || *year < kFirstYear || *year > kLastYear || *hour > 23 || *minute > 59 ||
        *second > 59) {
        return std::nullopt;
    }
    time.year = *year;
    time.month = *month;
    time.day = *day;
    time.hour = *hour;
    time.minute = *minute;
    time.second = *second;
    time.offsetMinutes = offset;
    // The offset is taken away from the local time to reach UTC: 10:15+01:00 has 15 - 60 = -45
    // minutes, which with 10 hours gives 09:15.
    time.moment = Clock::time_point(std::chrono::sys_days(date).time_since_epoch()) +
                  std::chrono::hours(*hour) + std::chrono::minutes(*minute - offset) +
                  std::chrono::seconds(*second) + std::chrono::milliseconds(time.millisecond);
    return time;
}

}  // namespace tarvik::mqtt
