#include "report_log/data_line_walker.h"

#include "report_log/report_log_format.h"

namespace tarvik::report_log {

std::optional<DataLine> DataLineWalker::Next() {
    std::uint64_t lineOffset = lines_.Offset();
    while (const auto piece = lines_.NextPiece()) {
        line_.Add(piece->units);
        if (!piece->endsLine) {
            continue;
        }
        std::optional<DataLine> data;
        if (line_.IsBoth(kEndMarker, kBeginMarker)) {
            // Earlier versions wrote the next BEGIN right behind an END.
            inside_ = true;
            blockStart_ = true;
        } else {
            if (line_.Is(kEndMarker)) {
                inside_ = false;
            } else if (inside_) {
                data = DataLine{line_.AsReport(), blockStart_, lineOffset};
                blockStart_ = false;
            }
            if (line_.Is(kBeginMarker)) {
                // Outside a block it opens one; inside, it was a data line of that block.
                blockStart_ = blockStart_ || !inside_;
                inside_ = true;
            }
        }
        line_.Clear();
        if (data) {
            return data;
        }
        lineOffset = lines_.Offset();
    }
    return std::nullopt;
}

}  // namespace tarvik::report_log
