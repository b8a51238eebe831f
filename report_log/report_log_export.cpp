/*
 * Streams the reports of a time span from a log to a sink, as CSV in one pass or as WAV in two.
 * Both number every data line, in the span or not, because the index is the report's time. Text or
 * frames gather in a PieceBuffer, whose last HandOver sends the rest and yields the sink's first
 * failure.
 */
#include "report_log/report_log_export.h"

#include <algorithm>
#include <string>

#include "report_log/report_log_data_lines.h"

namespace tarvik::report_log {

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

// Gathers bytes into pieces for the sink; after a failure it takes no more.
class PieceBuffer {
  public:
    // The extra 256 bytes leave room for the line that crosses the limit, as fullness is checked
    // only after appending.
    explicit PieceBuffer(const ByteSink& sink) : sink_(sink) { bytes_.reserve(kPieceBytes + 256); }

    std::string& Bytes() { return bytes_; }
    void HandOverWhenFull() {
        if (bytes_.size() >= kPieceBytes) {
            HandOver();
        }
    }
    std::error_code HandOver() {
        // After a failure the bytes are dropped, so the buffer stays small while the log is read
        // on.
        if (!failure_ && !bytes_.empty()) {
            failure_ = sink_(bytes_);
        }
        bytes_.clear();
        return failure_;
    }

  private:
    const ByteSink& sink_;
    std::string bytes_;
    std::error_code failure_;
};

}  // namespace

ExportOutcome ExportCsv(const std::filesystem::path& log, const AccelerationCsv& csv,
                        const ReportTimeSpan& span, const ByteSink& sink) {
    ExportOutcome outcome;
    PieceBuffer out(sink);
    std::uint64_t index = 0;
    bool newBlock = false;
    outcome.readError = ForEachDataLine(log, [&](const Report& report, bool blockStart) {
        // Stays set until a report is written. With a second block starting at index 10 and a span
        // of 8 to 12, index 8 gets no empty line, being the first written, and index 10 gets one.
        newBlock = newBlock || blockStart;
        if (span.Holds(index)) {
            if (outcome.reports == 0) {
                csv.AppendHeader(out.Bytes());
            }
            csv.AppendLine(out.Bytes(), index, report, newBlock && outcome.reports > 0);
            newBlock = false;
            ++outcome.reports;
            out.HandOverWhenFull();
        }
        ++index;
    });
    outcome.writeError = out.HandOver();
    return outcome;
}

ExportOutcome ExportWav(const std::filesystem::path& log, const WavSampling& sampling,
                        const ReportTimeSpan& span, const ByteSink& sink) {
    ExportOutcome outcome;
    std::uint64_t counted = 0;
    std::uint64_t index = 0;
    outcome.readError =
        ForEachDataLine(log, [&](const Report&, bool) { counted += span.Holds(index++) ? 1 : 0; });
    // Leaves before the header is made, so the sink is not called.
    if (outcome.readError || counted == 0) {
        return outcome;
    }
    if (counted > kMostWavFrames) {
        outcome.tooLongForWav = true;
        return outcome;
    }

    PieceBuffer out(sink);
    out.Bytes() += WavHeader(counted);
    index = 0;
    std::uint64_t written = 0;
    outcome.readError = ForEachDataLine(log, [&](const Report& report, bool) {
        // Never more frames than the header holds.
        if (span.Holds(index++) && written++ < counted) {
            // `written` also counts held reports beyond the header's number: 3 counted and 5 found
            // gives 3 frames, `written` 5 and changedWhileRead set. With 2 found, `reports` is 2
            // and the flag is set too.
            sampling.AppendFrame(out.Bytes(), report);
            out.HandOverWhenFull();
        }
    });
    outcome.reports = std::min(written, counted);
    outcome.changedWhileRead = !outcome.readError && written != counted;
    outcome.writeError = out.HandOver();
    return outcome;
}

}  // namespace tarvik::report_log
