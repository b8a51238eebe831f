#include "recorder/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarvik::recorder {

namespace {

std::error_code LastError() {
    return {errno, std::system_category()};
}

// Every character of the file is one UTF-16 code unit, low byte first.
std::string EncodeUtf16Le(std::string_view ascii) {
    std::string bytes;
    bytes.reserve(ascii.size() * 2);
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Opens and locks the file; -1 with the error when either fails.
int OpenLocked(const std::filesystem::path& path, int flags, std::error_code& error) {
    const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = LastError();
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = LastError();
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::error_code RecordFile::Create(const std::filesystem::path& path) {
    std::error_code error;
    // Emptied only once locked, so a file that another recorder is filling stays whole.
    const int fd = OpenLocked(path, O_CREAT, error);
    if (fd < 0) {
        return error;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || (S_ISREG(status.st_mode) && ::ftruncate(fd, 0) != 0)) {
        error = LastError();
    }
    if (!error) {
        error = WriteAll(fd, EncodeUtf16Le(kRecordHeader));
    }
    if (::close(fd) != 0 && !error) {
        error = LastError();
    }
    return error;
}

std::error_code RecordFile::OpenForAppend(const std::filesystem::path& path) {
    Close();
    std::error_code error;
    fd_ = OpenLocked(path, O_APPEND, error);
    return error;
}

std::error_code RecordFile::AppendLine(std::string_view asciiLine) {
    if (fd_ < 0) {
        return std::make_error_code(std::errc::bad_file_descriptor);
    }
    if (std::error_code error = WriteAll(fd_, EncodeUtf16Le(asciiLine))) {
        return error;
    }
    // On the medium before the next tick, so a power loss costs at most the line being
    // written. Files that cannot be synchronised (a pipe, say) are written unsynchronised.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) {
        return LastError();
    }
    return {};
}

void RecordFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::string DescribeFileError(std::error_code error) {
    if (error == std::errc::operation_would_block) {
        return "The file is in use by another program.";
    }
    return error.message();
}

}  // namespace tarvik::recorder
