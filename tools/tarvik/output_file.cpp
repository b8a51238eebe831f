#include "tools/tarvik/output_file.h"

#include <filesystem>

namespace tarvik::cli {

ExistingFile ExistingOutput(const Invocation& invocation) {
    return invocation.replaceOutput ? ExistingFile::Replace : ExistingFile::Refuse;
}

std::optional<int> RefuseExistingOutput(const Invocation& invocation, const Console& console) {
    if (!invocation.outputPath || invocation.replaceOutput) {
        return std::nullopt;
    }
    // A link counts as there even when it leads nowhere. A name that cannot be looked at is
    // left to the creation, which then names the system's reason.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(*invocation.outputPath, error))) {
        return std::nullopt;
    }
    return OutputExists(console, *invocation.outputPath);
}

int OutputExists(const Console& console, const std::string& path) {
    return Complain(console, "'" + path + "' exists already; add --force to replace it",
                    kExitUsage);
}

}  // namespace tarvik::cli
