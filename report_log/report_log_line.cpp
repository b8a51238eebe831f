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

std::uint16_t CountFromField(std::int32_t field) {
    return static_cast<std::uint16_t>(kNeutralCount + static_cast<std::uint16_t>(field));
}

}  // namespace

void ReportLogLine::Field::Add(char16_t unit) {
    // Gathered as a magnitude that stops growing beyond int's range.
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    switch (stage) {
        case Stage::Space:
            if (IsCSpace(unit)) {
                return;
            }
            stage = Stage::Sign;
            [[fallthrough]];
        case Stage::Sign:
            stage = Stage::Digits;
            if (unit == u'+' || unit == u'-') {
                negative = unit == u'-';
                return;
            }
            [[fallthrough]];
        case Stage::Digits:
            if (unit >= u'0' && unit <= u'9') {
                magnitude = std::min(kLimit, magnitude * 10 + (unit - u'0'));
            } else {
                stage = Stage::Done;
            }
            return;
        case Stage::Done:
            return;
    }
}

std::int32_t ReportLogLine::Field::Value() const {
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    return static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, kLimit - 1));
}

void ReportLogLine::Add(std::u16string_view units) {
    for (const char16_t unit : units) {
        if (IsCSpace(unit)) {
            spaceAfterText_ = !trimmed_.empty();
        } else if (spaceAfterText_ || trimmed_.size() == kTrimmedLimit) {
            // White space inside, or more text than a marker has.
            noMarker_ = true;
        } else {
            trimmed_.push_back(unit);
        }
        if (unit == kFieldEnd) {
            ++separators_;
        } else if (separators_ >= 1 && separators_ <= fields_.size()) {
            fields_[separators_ - 1].Add(unit);
        }
    }
}

bool ReportLogLine::Is(std::string_view text) const {
    return !noMarker_ && IsAscii(trimmed_, text);
}

bool ReportLogLine::IsBoth(std::string_view first, std::string_view second) const {
    const std::u16string_view units = trimmed_;
    return !noMarker_ && units.size() == first.size() + second.size() &&
           IsAscii(units.substr(0, first.size()), first) &&
           IsAscii(units.substr(first.size()), second);
}

Report ReportLogLine::AsReport() const {
    return {CountFromField(fields_[0].Value()), CountFromField(fields_[1].Value()),
            CountFromField(fields_[2].Value()), static_cast<std::uint16_t>(fields_[3].Value())};
}

}  // namespace tarvik::report_log
