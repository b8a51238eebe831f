#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "system/background_syncer.h"
#include "system/file_ops.h"
#include "system/first_failure.h"
#include "system/unique_fd.h"

namespace tarvik::system {

enum class SyncPolicy {
    // Live recording: each text is written when it is appended, and a syncer thread of the
    // writer's own brings it to the medium promptly, so the caller never waits on the medium.
    EveryLine,
    // A whole-file save: texts are gathered and written in large blocks, synchronised once at
    // Close. A file that Create made and that could not be finished is removed at Close.
    AtEnd,
};

// What Create does with a file that is already there.
enum class ExistingFile {
    Replace,  // empties it and writes it anew
    Refuse,   // fails with file_exists; nothing is touched
};

// Writes a text file as UTF-16 little-endian code units without a byte-order mark. Callers
// append whole lines with their CR LF (or a last line without one); the file never ends in
// part of one: a text that cannot be written whole is cut off again.
//
// While open, the writer holds an exclusive advisory lock on the file, so two writers never
// write into one file; a file someone else holds locked fails with operation_would_block.
//
// A failure (of a write, a sync or the close) is returned once, by the Append or Close that
// follows it. After a failure the writer appends nothing more; the caller closes it.
// Append and Close belong to one thread at a time.
class Utf16TextWriter {
  public:
    explicit Utf16TextWriter(SyncPolicy policy, FileOps& ops = SystemFileOps());
    Utf16TextWriter(const Utf16TextWriter&) = delete;
    Utf16TextWriter& operator=(const Utf16TextWriter&) = delete;
    ~Utf16TextWriter() { Close(); }

    // Creates the file, or empties an existing one once it is locked, and appends `firstText`
    // (a header, say). When the first text cannot be written, a file this call created is
    // removed again; an existing file is left empty rather than removed, as it keeps the owner,
    // permissions and links its user gave it. The writer then stays closed. With
    // ExistingFile::Refuse the file is made only if nothing of that name exists, in one step, so
    // a file that appears meanwhile is never replaced.
    std::error_code Create(const std::filesystem::path& path, std::string_view firstText,
                           ExistingFile existing = ExistingFile::Replace);

    // Opens an existing file for appending; fails when it is missing or locked.
    std::error_code OpenForAppend(const std::filesystem::path& path);

    // Appends UTF-8 text as UTF-16 code units at the end of the file. Returns a failure not yet
    // reported, of this text or an earlier one; text that is not UTF-8 is refused with
    // illegal_byte_sequence and nothing is written.
    std::error_code Append(std::string_view utf8Text);

    // Writes and synchronises what is still waiting, closes the file and releases its lock.
    // Returns a failure not yet reported.
    std::error_code Close();

    bool IsOpen() const { return fd_.IsOpen(); }

  private:
    std::error_code Open(const std::filesystem::path& path, bool create, ExistingFile existing);
    std::error_code WriteWhole(std::string_view bytes);
    std::error_code Flush();
    std::error_code SyncToMedium();
    void RemoveIfCreatedHere();

    const SyncPolicy policy_;
    FileOps& ops_;
    system::UniqueFd fd_;
    std::filesystem::path path_;
    bool createdHere_ = false;
    bool removeOnFailure_ = false;  // while the file Create made is not finished
    std::uint64_t end_ = 0;         // file length after the last whole text
    std::string encoded_;      // AtEnd: texts not yet written; EveryLine: the text being written
    FirstFailure failures_;    // of this thread and the syncer's
    BackgroundSyncer syncer_;  // EveryLine only
};

}  // namespace tarvik::system
