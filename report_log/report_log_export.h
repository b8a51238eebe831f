#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "report_log/acceleration_csv.h"
#include "report_log/report_time.h"
#include "report_log/wav_pcm.h"
#include "report_log/whole_file_write.h"

// A report log's reports written out for other tools, as CSV or WAV, streamed through a sink in
// pieces: memory stays small, and time linear, whatever the log's length.
namespace tarvik::report_log {

struct ExportOutcome {
    std::error_code readError;   // the log could not be read to its end
    std::error_code writeError;  // the sink's first failure
    std::uint64_t reports = 0;   // reports written
    // WAV: the span holds more reports than a WAV file can, and nothing was written.
    bool tooLongForWav = false;
    // WAV: the log held other reports when it was written out than when it was counted.
    bool changedWhileRead = false;

    bool Succeeded() const {
        return !readError && !writeError && reports > 0 && !tooLongForWav && !changedWhileRead;
    }
};

// The reports of `span` as `csv` writes them; nothing, not even the header, when it holds none.
ExportOutcome ExportCsv(const std::filesystem::path& log, const AccelerationCsv& csv,
                        const ReportTimeSpan& span, const ByteSink& sink);

// The reports of `span` as a WAV file, the blocks one after another. The log is read twice:
// first to count the reports, whose number the header holds before them. Nothing is written
// when the span holds none or more than kMostWavFrames.
ExportOutcome ExportWav(const std::filesystem::path& log, const WavSampling& sampling,
                        const ReportTimeSpan& span, const ByteSink& sink);

}  // namespace tarvik::report_log
