#include "tools/tarvik/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/last_error.h"
#include "platform/unique_fd.h"

namespace tarvik::cli {

ExistingFile ExistingOutput(const Invocation& invocation) {
    return invocation.replaceOutput ? ExistingFile::Replace : ExistingFile::Refuse;
}

std::optional<int> RefuseExistingOutput(const Invocation& invocation, const Console& console) {
    if (!invocation.outputPath) {
        return std::nullopt;
    }
    const std::string& path = *invocation.outputPath;
    // A pipe or a device could block the run where no signal ends it, or never hold a file.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return Complain(console, "'" + path + "' is not a regular file", kExitUsage);
    }
    // A link counts as there even when it leads nowhere. A name that cannot be looked at is
    // left to the creation, which then names the system's reason.
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    if (!there) {
        return std::nullopt;
    }
    if (!invocation.replaceOutput) {
        return OutputExists(console, path);
    }
    // Replacing goes through the link, which needs a file at its end.
    if (!std::filesystem::exists(status)) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        return Complain(
            console,
            "'" + path + "' is a symbolic link to '" + target.string() + "', which does not exist",
            kExitUsage);
    }
    return std::nullopt;
}

std::error_code WriteOutputFile(const Invocation& invocation, std::string_view text) {
    const int existing = ExistingOutput(invocation) == ExistingFile::Refuse ? O_EXCL : O_TRUNC;
    platform::UniqueFd file(
        ::open(invocation.outputPath->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | existing, 0666));
    if (!file.IsOpen()) {
        return platform::LastError();
    }
    while (!text.empty()) {
        const ssize_t written = ::write(file.Get(), text.data(), text.size());
        if (written < 0 && errno != EINTR) {
            return platform::LastError();
        }
        text.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
    }
    return file.Close();
}

int OutputExists(const Console& console, const std::string& path) {
    return Complain(console, "'" + path + "' exists already; add --force to replace it",
                    kExitUsage);
}

}  // namespace tarvik::cli
