#include "report_log/report_log_tail.h"

#include <charconv>
#include <string>
#include <string_view>

#include "report_log/report_log_format.h"
#include "system/system_files.h"

namespace tarvik::report_log {

namespace {

// A hundred data lines and more: the last one is in it unless a run of empty blocks ends the log.
constexpr std::uint64_t kTailBytes = 8192;

}  // namespace

std::optional<ReportLogTail> ReadReportLogTail(const std::filesystem::path& path,
                                               std::error_code& error) {
    const system::UniqueFd fd = system::OpenFile(path, system::FileOpening::Read, error);
    system::FileFacts facts;
    if (error || (error = system::FactsOfOpenFile(fd.Get(), facts))) {
        return std::nullopt;
    }
    // Whole UTF-16 code units from an even offset.
    const std::uint64_t start = facts.size > kTailBytes ? (facts.size - kTailBytes) & ~1ULL : 0;
    if ((error = system::SeekTo(fd.Get(), start))) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(facts.size - start), '\0');
    const std::ptrdiff_t read = system::ReadFully(fd.Get(), bytes.data(), bytes.size(), error);
    if (read < 0) {
        return std::nullopt;
    }
    const auto got = static_cast<std::size_t>(read);
    // The lines are ASCII: one byte of each code unit tells them.
    std::string text;
    text.reserve(got / 2);
    for (std::size_t i = 0; i + 1 < got; i += 2) {
        text.push_back(bytes[i + 1] == '\0' ? bytes[i] : '?');
    }

    ReportLogTail tail;
    tail.endsInEndMarker = std::string_view(text).ends_with(kEndMarker);
    std::string_view rest = text;
    if (start > 0) {
        // The first line may be cut: it tells nothing.
        const std::size_t end = rest.find('\n');
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line == kBeginMarker) {
            tail.insideBlock = true;
        } else if (line == kEndMarker) {
            tail.insideBlock = false;
        } else if (const std::size_t field = line.find(kFieldEnd);
                   field != std::string_view::npos) {
            std::int32_t counter = 0;
            const auto parsed = std::from_chars(line.data(), line.data() + field, counter);
            if (parsed.ec == std::errc{} && parsed.ptr == line.data() + field) {
                tail.lastCounter = counter;
                tail.insideBlock = true;
            }
        }
    }
    return tail;
}

}  // namespace tarvik::report_log
