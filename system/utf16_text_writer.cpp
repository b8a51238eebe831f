/*
 * Encodes UTF-8 text as UTF-16 and appends it to a file it holds locked. Append writes each text
 * at once and tells the syncer under EveryLine; under AtEnd the bytes gather in encoded_ until a
 * block is full or Close flushes and synchronises them. WriteWhole moves end_ only after a
 * complete write, so end_ is the length a broken write is cut back to. Failures of either thread
 * meet in failures_, and once it holds one, Append takes no more text.
 */
#include "system/utf16_text_writer.h"

#include <algorithm>
#include <utility>

#include "system/system_files.h"
#include "system/utf8_text.h"

namespace tarvik::system {

namespace {

// AtEnd gathers this much before it writes.
constexpr std::size_t kBlockBytes = 64 * 1024;

using system::UniqueFd;

// Shifts fix the order on a processor of either endianness: U+20AC goes out as AC 20.
void PutUnit(char16_t unit, std::string& bytes) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
}

// Appends the text's UTF-16LE code units to `bytes`; false for text that is not UTF-8.
bool EncodeUtf16Le(std::string_view utf8, std::string& bytes) {
    // Below 0x80 a byte equals its UTF-16 unit, so such text needs neither validation nor a second
    // string. Empty text takes this path too and succeeds.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        bytes.reserve(bytes.size() + 2 * utf8.size());
        for (const char c : utf8) {
            PutUnit(static_cast<char16_t>(c), bytes);
        }
        return true;
    }
    const std::optional<std::u16string> units = Utf8ToUtf16(utf8);
    if (!units) {
        return false;
    }
    for (const char16_t unit : *units) {
        PutUnit(unit, bytes);
    }
    return true;
}

// Opens the file for appending; with `create`, makes it when it is missing and tells whether
// this call made it.
UniqueFd OpenForWriting(const std::filesystem::path& path, bool create, ExistingFile existing,
                        bool& created, std::error_code& error) {
    created = false;
    if (!create) {
        return OpenFile(path, FileOpening::AppendExisting, error);
    }
    if (existing == ExistingFile::Refuse) {
        UniqueFd fd = OpenFile(path, FileOpening::AppendNew, error);
        created = fd.IsOpen();
        return fd;
    }
    // Tried again when the file vanishes between the two opens.
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueFd fd = OpenFile(path, FileOpening::AppendNew, error);
        if (fd.IsOpen()) {
            created = true;
            return fd;
        }
        // Only file_exists leads on to the second open. A file opened there leaves `created`
        // false, so a later failure does not remove it.
        if (error != std::errc::file_exists) {
            return fd;
        }
        fd = OpenFile(path, FileOpening::AppendExisting, error);
        if (fd.IsOpen() || error != std::errc::no_such_file_or_directory) {
            return fd;
        }
    }
    // Reached when the file vanished in each of the three rounds; `error` still holds
    // no_such_file_or_directory from the last open.
    return UniqueFd();
}

}  // namespace

Utf16TextWriter::Utf16TextWriter(SyncPolicy policy, FileOps& ops) : policy_(policy), ops_(ops) {}

std::error_code Utf16TextWriter::Create(const std::filesystem::path& path,
                                        std::string_view firstText, ExistingFile existing) {
    if (std::error_code error = Open(path, true, existing)) {
        return error;
    }
    // Set before the first Append, so that the Close below already removes a new file whose first
    // text fails.
    removeOnFailure_ = createdHere_;
    if (std::error_code error = Append(firstText)) {
        // Append returns an encoding error without noting it. Noted here, it makes Close skip the
        // flush and remove the new file.
        failures_.Note(error);
        Close();
        return error;
    }
    // Under EveryLine the file is kept from here on, whatever fails later; under AtEnd it stays
    // removable until Close.
    removeOnFailure_ = removeOnFailure_ && policy_ == SyncPolicy::AtEnd;
    return {};
}

std::error_code Utf16TextWriter::OpenForAppend(const std::filesystem::path& path) {
    removeOnFailure_ = false;
    return Open(path, false, ExistingFile::Replace);
}

std::error_code Utf16TextWriter::Open(const std::filesystem::path& path, bool create,
                                      ExistingFile existing) {
    Close();
    bool created = false;
    std::error_code error;
    UniqueFd fd = OpenForWriting(path, create, existing, created, error);
    if (!fd.IsOpen()) {
        return error;
    }
    FileFacts facts;
    error = LockFile(fd.Get(), FileLock::Exclusive);
    if (!error) {
        error = FactsOfOpenFile(fd.Get(), facts);
    }
    // Emptied only once locked, so a file that another writer is filling stays whole.
    const bool regular = facts.kind == FileKind::Regular;
    if (!error && create && regular) {
        error = ops_.Truncate(fd.Get(), 0);
    }
    // The descriptor is still local here, so returning closes it and leaves the writer closed.
    if (error) {
        return error;
    }
    fd_ = std::move(fd);
    path_ = path;
    createdHere_ = created;
    // An existing file of 120 bytes opened for appending starts with end_ at 120; an emptied one
    // starts at 0.
    end_ = create || !regular ? 0 : facts.size;
    encoded_.clear();
    failures_.Clear();
    if (policy_ == SyncPolicy::EveryLine) {
        // Started last, because the callback uses fd_ on the syncer's thread.
        syncer_.Start([this] { return SyncToMedium(); }, failures_);
    }
    return {};
}

std::error_code Utf16TextWriter::Append(std::string_view utf8Text) {
    if (!fd_.IsOpen()) {
        return std::make_error_code(std::errc::bad_file_descriptor);
    }
    // A failure is returned once, so a later call may give no error and still write nothing.
    if (failures_.Any()) {
        return failures_.TakeUnreported();
    }
    // AtEnd keeps the earlier texts in front of this one; EveryLine starts from an empty buffer.
    const std::size_t gathered = policy_ == SyncPolicy::AtEnd ? encoded_.size() : 0;
    encoded_.resize(gathered);
    if (!EncodeUtf16Le(utf8Text, encoded_)) {
        encoded_.resize(gathered);
        return std::make_error_code(std::errc::illegal_byte_sequence);
    }
    if (policy_ == SyncPolicy::AtEnd) {
        // The check follows a whole text, so a block may exceed 65536 bytes but never splits a
        // text between two flushes.
        if (encoded_.size() >= kBlockBytes) {
            failures_.Note(Flush());
        }
        return failures_.TakeUnreported();
    }
    if (std::error_code error = WriteWhole(encoded_)) {
        failures_.Note(error);
        return failures_.TakeUnreported();
    }
    syncer_.Written();
    return failures_.TakeUnreported();
}

std::error_code Utf16TextWriter::Close() {
    if (!fd_.IsOpen()) {
        return {};
    }
    if (policy_ == SyncPolicy::AtEnd) {
        // After an earlier failure the gathered texts are dropped unwritten, and a failed flush is
        // not followed by a sync.
        if (!failures_.Any()) {
            std::error_code error = Flush();
            failures_.Note(error ? error : SyncToMedium());
        }
        encoded_.clear();
    } else {
        // The syncer must stop before fd_ is closed below, as its callback still reads it.
        syncer_.Stop();
    }
    // Removal needs the open descriptor, so it comes before the close.
    if (removeOnFailure_ && failures_.Any()) {
        RemoveIfCreatedHere();
    }
    failures_.Note(fd_.Close());
    return failures_.TakeUnreported();
}

std::error_code Utf16TextWriter::WriteWhole(std::string_view bytes) {
    std::size_t written = 0;
    if (const std::error_code error = WriteAll(ops_, fd_.Get(), bytes, written)) {
        // Cut back to the last whole text, so the file (and the next run appending to it)
        // never carries a fragment.
        if (written > 0) {
            // With end_ at 100 and 30 bytes written before the failure, the file is cut from 130
            // back to 100.
            ops_.Truncate(fd_.Get(), end_);
        }
        return error;
    }
    end_ += bytes.size();
    return {};
}

std::error_code Utf16TextWriter::Flush() {
    const std::error_code error = WriteWhole(encoded_);
    // Cleared after a failure too; both callers note the error, which keeps later texts out.
    encoded_.clear();
    return error;
}

std::error_code Utf16TextWriter::SyncToMedium() {
    const std::error_code error = ops_.SyncData(fd_.Get());
    // Files that cannot be synchronised (a pipe, say) are written unsynchronised.
    return error == std::errc::invalid_argument ? std::error_code() : error;
}

void Utf16TextWriter::RemoveIfCreatedHere() {
    if (createdHere_) {
        RemoveOpenFile(fd_.Get(), path_);
    }
}

}  // namespace tarvik::system
