#include "system/bounded_file_read.h"

#include <algorithm>
#include <cstdint>

#include "system/system_files.h"
#include "system/utf8_path.h"

namespace tarvik::system {

namespace {

// Up to `limit` + 1 bytes of the file, so that the caller sees when it is too large.
std::optional<std::string> ReadAtMost(int fd, std::size_t limit, std::error_code& error) {
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= limit) {
        const std::ptrdiff_t count =
            ReadSome(fd, chunk, std::min(sizeof chunk, limit + 1 - text.size()), error);
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(count));
    }
    return text;
}

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                             : std::to_string(bytes / 1024) + " KiB";
}

}  // namespace

std::optional<std::string> ReadBoundedRegularFile(const std::string& path, std::size_t limit,
                                                  std::string_view kind, std::string& problem) {
    const auto fail = [&](const std::string& text) {
        problem = text;
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; the type is checked on the
    // open file so that the path cannot change in between.
    std::error_code error;
    const system::UniqueFd file =
        OpenFile(system::PathFromUtf8(path), FileOpening::ReadWithoutWaiting, error);
    if (!file.IsOpen()) {
        return fail("cannot be opened (" + error.message() + ")");
    }
    FileFacts facts;
    if ((error = FactsOfOpenFile(file.Get(), facts))) {
        return fail("cannot be read (" + error.message() + ")");
    }
    if (facts.kind == FileKind::Folder) {
        return fail("is a folder, not a " + std::string(kind));
    }
    if (facts.kind != FileKind::Regular) {
        return fail("is not a regular file");
    }
    const std::string tooLarge = "is larger than " + SizeText(limit);
    if (facts.size > limit) {
        return fail(tooLarge);
    }
    // The size may change while reading, and some files tell none.
    auto text = ReadAtMost(file.Get(), limit, error);
    if (!text) {
        return fail("cannot be read (" + error.message() + ")");
    }
    if (text->size() > limit) {
        return fail(tooLarge);
    }
    return text;
}

}  // namespace tarvik::system
