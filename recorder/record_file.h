#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile() { Close(); }

    // Creates the file, or empties an existing one, writes the header line and closes it.
    static std::error_code Create(const std::filesystem::path& path);

    // Opens an existing file for appending; fails when it is missing or locked.
    std::error_code OpenForAppend(const std::filesystem::path& path);

    // Appends one ASCII line, line end included, at the end of the file, and waits until it is
    // on the medium; nothing is kept back in a buffer of ours.
    std::error_code AppendLine(std::string_view asciiLine);

    // Closes the file if it is open, releasing its lock.
    void Close();

    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// A failure of the record file as its user reads it: the system's reason, or that another
// program holds the file.
std::string DescribeFileError(std::error_code error);

}  // namespace tarvik::recorder
