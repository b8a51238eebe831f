#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "system/unique_fd.h"

namespace tarvik::system {

// Reads UTF-16 little-endian text (no byte-order mark expected) line by line, from bytes in
// memory or from a file read piece by piece. A line ends at LF, and a CR just before that LF
// goes with it; a CR anywhere else stays in the line. The last line counts even without a line
// end; an empty input has no lines. A single byte left over at the end is ignored. Code units
// are passed on as they are, lone surrogates included.
//
// Memory stays bounded: a line comes in pieces of at most `maxLineUnits` code units (at least
// 2), and a file is read in pieces of a fixed size. How many lines to read is the caller's
// choice.
class Utf16LineReader {
  public:
    static constexpr std::size_t kDefaultMaxLineUnits = 4096;

    // Part of a line; the last part of each line ends it.
    struct Piece {
        std::u16string_view units;  // without the line end
        bool endsLine = false;
    };

    // Whether a file that a writer holds locked is read.
    enum class HeldFile { Refuse, Read };

    // The bytes must outlive the reader.
    static Utf16LineReader FromBytes(std::string_view bytes,
                                     std::size_t maxLineUnits = kDefaultMaxLineUnits);

    // A file that cannot be opened, or that a writer holds locked (unless `held` says to read
    // it: the writer is this program), gives no lines and Error() tells why. Reading begins
    // `startOffset` bytes into the file, where a line begins.
    static Utf16LineReader FromFile(const std::filesystem::path& path,
                                    std::size_t maxLineUnits = kDefaultMaxLineUnits,
                                    HeldFile held = HeldFile::Refuse,
                                    std::uint64_t startOffset = 0);

    Utf16LineReader(const Utf16LineReader&) = delete;
    Utf16LineReader& operator=(const Utf16LineReader&) = delete;

    // The next piece of the current line, valid until the next call; none at the end of the
    // text or after a failure.
    std::optional<Piece> NextPiece();

    // Why the file could not be opened or read to its end; none for bytes in memory.
    std::error_code Error() const { return error_; }

    // Where in the text (bytes from its start) the next piece begins: after a piece that ended
    // a line, where the next line begins.
    std::uint64_t Offset() const { return unreadOffset_ - (crHeldBack_ ? 2 : 0); }

  private:
    Utf16LineReader(std::string_view bytes, system::UniqueFd fd, std::error_code error,
                    std::size_t maxLineUnits, std::uint64_t startOffset = 0);
    bool Refill();

    std::string_view unread_;     // the caller's bytes, or the part of buffer_ not yet read
    std::uint64_t unreadOffset_;  // where unread_ begins in the text
    std::string buffer_;
    system::UniqueFd fd_;  // none once the file is read to its end
    std::error_code error_;
    const std::size_t maxLineUnits_;
    std::u16string piece_;     // room for the longest piece
    bool crHeldBack_ = false;  // a CR that ended a full piece; it may go with the LF behind it
};

}  // namespace tarvik::system
