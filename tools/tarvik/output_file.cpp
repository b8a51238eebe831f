#include "tools/tarvik/output_file.h"

#include <filesystem>

#include "report_log/whole_file_write.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"

namespace tarvik::cli {

system::ExistingFile ExistingOutput(const Invocation& invocation) {
    return invocation.replaceOutput ? system::ExistingFile::Replace : system::ExistingFile::Refuse;
}

std::optional<int> RefuseExistingOutput(const Invocation& invocation, const Console& console) {
    if (!invocation.outputPath) {
        return std::nullopt;
    }
    const std::string& path = *invocation.outputPath;
    const std::filesystem::path file = system::PathFromUtf8(path);
    // A pipe or a device could block the run where no signal ends it, or never hold a file.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return Complain(console, system::Quoted(path) + " is not a regular file", kExitUsage);
    }
    // A link counts as there even when it leads nowhere. A name that cannot be looked at is
    // left to the creation, which then names the system's reason.
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(file, error));
    if (!there) {
        return std::nullopt;
    }
    if (!invocation.replaceOutput) {
        return OutputExists(console, path);
    }
    // Replacing goes through the link, which needs a file at its end.
    if (!std::filesystem::exists(status)) {
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        return Complain(console,
                        system::Quoted(path) + " is a symbolic link to " +
                            system::Quoted(system::Utf8FromPath(target)) + ", which does not exist",
                        kExitUsage);
    }
    return std::nullopt;
}

std::error_code WriteOutputFile(const Invocation& invocation, std::string_view text) {
    return report_log::WriteWholeFile(system::PathFromUtf8(*invocation.outputPath),
                                      ExistingOutput(invocation), text);
}

std::error_code WriteOutputFile(const Invocation& invocation,
                                const report_log::BytesProduction& produce) {
    return report_log::WriteWholeFile(system::PathFromUtf8(*invocation.outputPath),
                                      ExistingOutput(invocation), produce);
}

int SendStreamedOutput(const Invocation& invocation, const Console& console,
                       const StreamedOutput& make, const std::function<bool()>& whole,
                       const std::function<int()>& tell) {
    if (!invocation.outputPath) {
        const std::error_code writeError = make([&](std::string_view bytes) {
            console.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return console.out ? std::error_code() : std::make_error_code(std::errc::io_error);
        });
        console.out.flush();
        // Standard output that failed is told where it is made.
        if (writeError || !console.out) {
            return kExitFailure;
        }
        return whole() ? kExitSuccess : tell();
    }
    bool made = false;
    std::error_code writeError;
    const std::error_code error =
        WriteOutputFile(invocation, [&](const report_log::ByteSink& sink) {
            made = true;
            writeError = make(sink);
            if (writeError || whole()) {
                return writeError;
            }
            // Nothing, or not all, to keep: the file is not made.
            return std::make_error_code(std::errc::operation_canceled);
        });
    if (made && !writeError && !whole()) {
        return tell();
    }
    if (error) {
        const std::string& path = *invocation.outputPath;
        return CannotMakeOutput(console, path, "cannot write " + system::Quoted(path), error);
    }
    return kExitSuccess;
}

int OutputExists(const Console& console, const std::string& path) {
    return Complain(console, system::Quoted(path) + " exists already; add --force to replace it",
                    kExitUsage);
}

int CannotMakeOutput(const Console& console, const std::string& path, std::string_view failure,
                     std::error_code error) {
    if (error == std::errc::file_exists) {
        return OutputExists(console, path);
    }
    return FileProblem(console, failure, error);
}

}  // namespace tarvik::cli
