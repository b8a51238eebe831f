#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "system/utf16_text_writer.h"

namespace tarvik::report_log {

// Fills the file at the path it is given, which exists and is empty.
using FileFilling = std::function<std::error_code(const std::filesystem::path& file)>;

// Writes a whole file so that a failure (a full disk, say) never leaves half of it: `fill`
// writes a fresh temporary file beside `path`, which then takes `path`'s place in one step.
// On any failure the temporary file is removed and `path` stays as it was, or absent.
//
// With ExistingFile::Replace a symbolic link is followed and the file it leads to replaced (or
// made, where the link dangles); the link stays, and other hard links keep the earlier content.
// The new file keeps the earlier one's permissions. A target that another program holds locked
// (a live record file, say) fails with operation_would_block, one that is no regular file with
// ReportLogError::NotARegularFile, one we may not write as opening it would.
// With ExistingFile::Refuse any name that is there, a link too, fails with file_exists, also one
// that appears while the file is written.
std::error_code WriteWholeFile(const std::filesystem::path& path, system::ExistingFile existing,
                               const FileFilling& fill);

// `bytes` as the whole file, on the medium before it takes the place.
std::error_code WriteWholeFile(const std::filesystem::path& path, system::ExistingFile existing,
                               std::string_view bytes);

// Takes the next bytes of a file; returns the first failure.
using ByteSink = std::function<std::error_code(std::string_view bytes)>;
// Hands a file's bytes, in order, to the sink it is given; returns the first failure, its own or
// the sink's.
using BytesProduction = std::function<std::error_code(const ByteSink& sink)>;

// The same for a file made piece by piece, so that one of any size needs no room in memory.
std::error_code WriteWholeFile(const std::filesystem::path& path, system::ExistingFile existing,
                               const BytesProduction& produce);

}  // namespace tarvik::report_log
