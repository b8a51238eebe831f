#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik::system {

// The content of a hand-written file that is outside input: a regular file of at most `limit`
// bytes, opened without waiting (a FIFO is refused, not waited for). None with `problem` saying
// why, to follow the path ("cannot be opened (No such file or directory)", "is a folder, not a
// KIND", "is larger than ..."); `kind` names what the file should be, e.g. "scenario file".
std::optional<std::string> ReadBoundedRegularFile(const std::string& path, std::size_t limit,
                                                  std::string_view kind, std::string& problem);

}  // namespace tarvik::system
