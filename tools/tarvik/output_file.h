#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "report_log/whole_file_write.h"
#include "system/utf16_text_writer.h"
#include "tools/tarvik/command_line.h"
#include "tools/tarvik/console.h"

// The rule for --output: a file that exists already is replaced only with --force.
namespace tarvik::cli {

// What creating the output file does with one that is there: refuse it unless --force.
system::ExistingFile ExistingOutput(const Invocation& invocation);

// Refuses up front, before any sensor is touched, an output that is there but no regular file
// (a pipe, a device, a folder), with --force a symbolic link that leads nowhere, and without
// --force any existing one: the exit status after
// the message; none when the command may go on. The file is still created with
// ExistingOutput(), so one that appears in between is refused too.
std::optional<int> RefuseExistingOutput(const Invocation& invocation, const Console& console);

// Writes `text` as the whole output file, made as ExistingOutput() says, through a temporary
// file: a failure leaves the earlier file, or none.
std::error_code WriteOutputFile(const Invocation& invocation, std::string_view text);
// The same for an output of any size, made piece by piece.
std::error_code WriteOutputFile(const Invocation& invocation,
                                const report_log::BytesProduction& produce);

// Hands a streamed output's bytes to the sink it is given and returns the sink's first
// failure.
using StreamedOutput = std::function<std::error_code(const report_log::ByteSink& sink)>;

// Sends what `make` hands on to standard output or, with --output, to the file written whole
// beside its place. After `make`, `whole` says whether the output is complete (a log read to its
// end, holding what was asked for); where it is not, no file is made and `tell` says why and
// gives the exit status. Returns the exit status.
int SendStreamedOutput(const Invocation& invocation, const Console& console,
                       const StreamedOutput& make, const std::function<bool()>& whole,
                       const std::function<int()>& tell);

// The message for an output file that exists; returns kExitUsage.
int OutputExists(const Console& console, const std::string& path);

// The message for an output file that could not be made or written, `failure` naming what
// failed ("cannot create the report log 'x.csv'"): one that appeared since the first look is
// refused as OutputExists() does, else the system's reason is given. Returns the exit status.
int CannotMakeOutput(const Console& console, const std::string& path, std::string_view failure,
                     std::error_code error);

}  // namespace tarvik::cli
