#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik::mqtt {

// A moment as ISO 8601 writes it with the local offset of where it was written: the local date
// and time as written, and the offset that turns them into the moment.
struct IsoTime {
    std::chrono::system_clock::time_point moment;
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    int offsetMinutes = 0;  // east of UTC
};

// "2026-12-18T10:15:00.125+01:00": this machine's local time, to the millisecond.
std::string FormatIsoTime(std::chrono::system_clock::time_point moment);

// Reads "YYYY-MM-DDTHH:MM:SS", optionally ".fff" (1 to 9 digits, kept to the millisecond), then
// "Z" or "+HH:MM" / "-HH:MM"; none for anything else, a date that does not exist, or a year
// before 1970 or after 2200.
std::optional<IsoTime> ParseIsoTime(std::string_view text);

}  // namespace tarvik::mqtt
