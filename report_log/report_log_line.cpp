/*
 * Parses a log line as it arrives in pieces, holding parse state instead of the text. Add feeds
 * two independent scans: one gathers the trimmed text for Is and IsBoth, the other steps over
 * separators and hands number text to the current Field. Both carry their state from call to call,
 * so results are final once the whole line was added, and Clear must come before the next line.
 */
#include "report_log/report_log_line.h"

#include <algorithm>
#include <climits>

#include "report_log/report_log_format.h"

namespace tarvik::report_log {

namespace {

// The C library's white space in the "C" locale.
bool IsCSpace(char16_t unit) {
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

bool IsAscii(std::u16string_view units, std::string_view text) {
    return std::equal(units.begin(), units.end(), text.begin(), text.end(),
                      [](char16_t unit, char c) { return unit == static_cast<unsigned char>(c); });
}

// Unsigned arithmetic wraps modulo 65536: a field of -1 becomes 65535, and the sum is
// kNeutralCount - 1.
std::uint16_t CountFromField(std::int32_t field) {
    return static_cast<std::uint16_t>(kNeutralCount + static_cast<std::uint16_t>(field));
}

}  // namespace

std::size_t ReportLogLine::Field::Take(std::u16string_view units, std::size_t at) {
    // Gathered as a magnitude that stops growing beyond int's range.
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    if (stage == Stage::Space) {
        while (at < units.size() && IsCSpace(units[at])) {
            ++at;
        }
        // Still in Space, so the next piece goes on skipping white space.
        if (at == units.size()) {
            return at;
        }
        stage = Stage::Digits;
        if (units[at] == u'+' || units[at] == u'-') {
            negative = units[at] == u'-';
            ++at;
        }
    }
    for (; at < units.size() && units[at] >= u'0' && units[at] <= u'9'; ++at) {
        // At the cap of 2147483648 one more step still fits 64 bits, so endless digits cannot
        // overflow.
        magnitude = std::min(kLimit, magnitude * 10 + (units[at] - u'0'));
    }
    // Running out of units leaves the number open: "12" and then "3;" give 123. The unit that
    // ended it is not consumed, as it may be the separator Add looks for.
    if (at < units.size()) {
        stage = Stage::Done;
    }
    return at;
}

std::int32_t ReportLogLine::Field::Value() const {
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    // The cap is the magnitude of int's minimum; a positive number must stop one lower.
    return static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, kLimit - 1));
}

void ReportLogLine::Add(std::u16string_view units) {
    // A data line stops being a possible marker within its first few units.
    for (auto unit = units.begin(); unit != units.end() && !noMarker_; ++unit) {
        // Trailing white space alone rules nothing out; text after it does.
        if (IsCSpace(*unit)) {
            spaceAfterText_ = !trimmed_.empty();
        } else if (spaceAfterText_ || trimmed_.size() == kTrimmedLimit) {
            // White space inside, or more text than a marker has.
            noMarker_ = true;
        } else {
            trimmed_.push_back(*unit);
        }
    }
    std::size_t at = 0;
    while (at < units.size() && separators_ <= fields_.size()) {
        // For "7;-3;" the search below skips the 7, field 0 takes -3 and stops at the second ";",
        // which the search then counts.
        if (separators_ >= 1 && fields_[separators_ - 1].stage != Field::Stage::Done) {
            at = fields_[separators_ - 1].Take(units, at);
            continue;
        }
        at = units.find(kFieldEnd, at);
        if (at == std::u16string_view::npos) {
            return;
        }
        ++separators_;
        ++at;
    }
}

bool ReportLogLine::Is(std::string_view text) const {
    return !noMarker_ && IsAscii(trimmed_, text);
}

bool ReportLogLine::IsBoth(std::string_view first, std::string_view second) const {
    const std::u16string_view units = trimmed_;
    // The size is compared first, since substr throws when it starts beyond the end.
    return !noMarker_ && units.size() == first.size() + second.size() &&
           IsAscii(units.substr(0, first.size()), first) &&
           IsAscii(units.substr(first.size()), second);
}

Report ReportLogLine::AsReport() const {
    return {CountFromField(fields_[0].Value()), CountFromField(fields_[1].Value()),
            CountFromField(fields_[2].Value()), static_cast<std::uint16_t>(fields_[3].Value())};
}

}  // namespace tarvik::report_log
