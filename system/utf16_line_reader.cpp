#include "system/utf16_line_reader.h"

#include <algorithm>
#include <utility>

#include "system/system_files.h"

namespace tarvik::system {

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

using system::UniqueFd;

}  // namespace

Utf16LineReader Utf16LineReader::FromBytes(std::string_view bytes, std::size_t maxLineUnits) {
    return Utf16LineReader(bytes, UniqueFd(), {}, maxLineUnits);
}

Utf16LineReader Utf16LineReader::FromFile(const std::filesystem::path& path,
                                          std::size_t maxLineUnits, HeldFile held,
                                          std::uint64_t startOffset) {
    std::error_code error;
    UniqueFd fd = OpenFile(path, FileOpening::Read, error);
    if (!fd.IsOpen()) {
        return Utf16LineReader({}, UniqueFd(), error, maxLineUnits);
    }
    // A file a writer holds is not finished: it counts as in use.
    if (held == HeldFile::Refuse && (error = LockFile(fd.Get(), FileLock::Shared))) {
        return Utf16LineReader({}, UniqueFd(), error, maxLineUnits);
    }
    if (startOffset > 0 && (error = SeekTo(fd.Get(), startOffset))) {
        return Utf16LineReader({}, UniqueFd(), error, maxLineUnits);
    }
    return Utf16LineReader({}, std::move(fd), {}, maxLineUnits, startOffset);
}

Utf16LineReader::Utf16LineReader(std::string_view bytes, UniqueFd fd, std::error_code error,
                                 std::size_t maxLineUnits, std::uint64_t startOffset)
    : unread_(bytes),
      unreadOffset_(startOffset),
      fd_(std::move(fd)),
      error_(error),
      maxLineUnits_(std::max<std::size_t>(maxLineUnits, 2)),
      piece_(maxLineUnits_, u'\0') {}

std::optional<Utf16LineReader::Piece> Utf16LineReader::NextPiece() {
    // The scan keeps its state in locals, so the loop over the units stays in registers.
    char16_t* const piece = piece_.data();
    std::size_t length = 0;
    bool anyUnit = crHeldBack_;
    if (crHeldBack_) {
        piece[length++] = u'\r';
        crHeldBack_ = false;
    }
    while (unread_.size() >= 2 || Refill()) {
        const char* const bytes = unread_.data();
        const std::size_t available = unread_.size() / 2;
        std::size_t taken = 0;
        bool lineEnd = false;
        bool full = false;  // and more of the line follows
        for (; taken < available; ++taken) {
            const char16_t unit =
                static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * taken]) |
                                      static_cast<unsigned char>(bytes[2 * taken + 1]) << 8);
            if (unit == u'\n') {
                lineEnd = true;
                break;
            }
            if (length == maxLineUnits_) {
                full = true;
                break;
            }
            piece[length++] = unit;
        }
        anyUnit = anyUnit || taken > 0;
        unread_.remove_prefix(2 * taken);
        unreadOffset_ += 2 * taken;
        if (lineEnd) {
            unread_.remove_prefix(2);
            unreadOffset_ += 2;
            if (length > 0 && piece[length - 1] == u'\r') {
                --length;
            }
            return Piece{{piece, length}, true};
        }
        if (full) {
            if (piece[length - 1] == u'\r') {
                --length;
                crHeldBack_ = true;
            }
            return Piece{{piece, length}, false};
        }
    }
    if (!anyUnit) {
        return std::nullopt;
    }
    return Piece{{piece, length}, true};
}

// Reads the next piece of the file behind a byte left over from the last one; false when no
// whole code unit is left. A read may bring less than asked while the file goes on (a pipe whose
// writer is slower than the reader), even a single byte: only the end of the file or a failure
// ends the text.
bool Utf16LineReader::Refill() {
    if (!fd_.IsOpen()) {
        return false;
    }
    const std::string leftover(unread_);
    buffer_.resize(kPieceBytes);
    buffer_.replace(0, leftover.size(), leftover);
    std::size_t filled = leftover.size();
    while (filled < 2) {
        const std::ptrdiff_t count =
            ReadSome(fd_.Get(), buffer_.data() + filled, buffer_.size() - filled, error_);
        if (count <= 0) {
            fd_.Reset();
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    unread_ = std::string_view(buffer_.data(), filled);
    return unread_.size() >= 2;
}

}  // namespace tarvik::system
