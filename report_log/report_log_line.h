#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "report_log/report.h"

namespace tarvik::report_log {

// One line of a report log, read piece by piece: however long the line, it keeps only what
// tells whether the line is a marker and what its data fields hold, so a line gives the same
// outcome whole or in pieces.
//
// A marker is the line trimmed of white space at both ends. A data line's fields are the texts
// behind its first four ";" (X, Y, Z, Second), each read as the C library reads an integer
// (white space, sign, digits up to the first other character, 0 without digits, saturated to
// int's range); the Counter before the first ";" is ignored.
class ReportLogLine {
  public:
    void Add(std::u16string_view units);
    // Ready for the next line.
    void Clear() { *this = ReportLogLine(); }

    // Whether the trimmed line is the ASCII `text`.
    bool Is(std::string_view text) const;
    // Whether the trimmed line is `first` directly followed by `second`.
    bool IsBoth(std::string_view first, std::string_view second) const;

    // The line as a data line: counts are the fields plus kNeutralCount, kept to 16 bits.
    Report AsReport() const;

  private:
    // The C library's integer of one field, read piece by piece.
    struct Field {
        enum class Stage { Space, Digits, Done };
        Stage stage = Stage::Space;
        bool negative = false;
        std::int64_t magnitude = 0;

        // Reads from `at` on as far as the number goes; returns where it stopped: at the end
        // of the piece, or at the unit that ended the number.
        std::size_t Take(std::u16string_view units, std::size_t at);
        std::int32_t Value() const;
    };

    // Longer than any marker: such a line is no marker.
    static constexpr std::size_t kTrimmedLimit = 32;

    std::u16string trimmed_;  // from the first non-space unit, at most kTrimmedLimit units
    bool spaceAfterText_ = false;
    bool noMarker_ = false;
    std::size_t separators_ = 0;
    std::array<Field, 4> fields_{};
};

}  // namespace tarvik::report_log
