#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "system/file_error_text.h"
#include "system/file_ops.h"
#include "system/utf16_text_writer.h"

// The recorder's record file: semicolon-separated lines, stored as UTF-16LE without a
// byte-order mark, with CR LF line ends. Plain code, shared by the recorder dialog and the
// command-line tool.
namespace tarvik::recorder {

// The header line a new record file begins with (30 characters, 60 bytes on disk).
inline constexpr std::string_view kRecordHeader = "Zeit;X;Y;Z;Roll;Pitch;Angle;\r\n";

// While a record file is open, it holds an exclusive advisory lock on it, so two recorders
// never write into one file; a file another process holds locked counts as one that cannot
// be opened.
class RecordFile {
  public:
    explicit RecordFile(system::FileOps& ops = system::SystemFileOps())
        : writer_(system::SyncPolicy::EveryLine, ops) {}

    // Creates the file, or empties an existing one, writes the header line and closes it, the
    // header on the medium. A file that this call made and could not finish is removed again.
    // With ExistingFile::Refuse an existing file fails with file_exists and stays as it is.
    static std::error_code Create(const std::filesystem::path& path,
                                  system::ExistingFile existing = system::ExistingFile::Replace,
                                  system::FileOps& ops = system::SystemFileOps());

    // Opens an existing file for appending; fails when it is missing or locked.
    std::error_code OpenForAppend(const std::filesystem::path& path);

    // Appends one ASCII line, line end included, at the end of the file, where it is visible
    // at once; it reaches the medium shortly after, without the caller waiting for it. Returns
    // a failure not yet reported, of this line or an earlier one; after a failure, lines are
    // dropped until the file is closed.
    std::error_code AppendLine(std::string_view asciiLine) { return writer_.Append(asciiLine); }

    // Closes the file if it is open, once its lines are on the medium, and releases its lock.
    // Returns a failure not yet reported.
    std::error_code Close() { return writer_.Close(); }

    bool IsOpen() const { return writer_.IsOpen(); }

  private:
    system::Utf16TextWriter writer_;
};

}  // namespace tarvik::recorder
