#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <system_error>

#include "spectrum/welch_spectrum.h"

namespace tarvik::spectrum {

struct LogSpectrum {
    std::error_code error;    // why the log could not be read to its end
    std::size_t reports = 0;  // data lines analysed
    Spectrum spectrum;        // no segments when no block held one
};

// The spectrum of a report log's data lines, all of them or the newest `last`, each block of the
// log analysed on its own. Memory is one segment whatever the log's length; with `last` the log
// is read twice, first to count its data lines.
LogSpectrum AnalyseReportLog(const std::filesystem::path& path, std::size_t segmentLength,
                             std::optional<std::size_t> last = std::nullopt);

}  // namespace tarvik::spectrum
