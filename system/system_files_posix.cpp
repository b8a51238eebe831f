/*
 * Implements the shared file calls on POSIX descriptors. OpenFile turns a FileOpening into open
 * flags, and the other functions work on the descriptor it yields. Failures come back as errno
 * codes, except in RemoveOpenFile, which reports nothing.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/last_error.h"
#include "system/system_files.h"

namespace tarvik::system {

using system::LastError;
using system::UniqueFd;

namespace {

int FlagsOf(FileOpening opening) {
    switch (opening) {
        case FileOpening::Read:
            return O_RDONLY | O_CLOEXEC;
        case FileOpening::ReadWithoutWaiting:
            // O_NONBLOCK lets a FIFO open at once without a writer; O_NOCTTY keeps a terminal
            // device from becoming the controlling one.
            return O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        case FileOpening::WriteWithoutWaiting:
            // With O_NONBLOCK, a FIFO that has no reader fails to open instead of waiting. No
            // O_TRUNC, so the content stays.
            return O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        case FileOpening::AppendExisting:
            return O_WRONLY | O_APPEND | O_CLOEXEC;
        case FileOpening::AppendNew:
            // O_EXCL makes the check for the name and the creation one step, so two programs
            // cannot both make the file.
            return O_WRONLY | O_APPEND | O_CLOEXEC | O_CREAT | O_EXCL;
    }
    return O_RDONLY | O_CLOEXEC;
}

}  // namespace

UniqueFd OpenFile(const std::filesystem::path& path, FileOpening opening, std::error_code& error) {
    // The mode counts only for AppendNew, which creates; the process's umask takes bits away from
    // it.
    UniqueFd fd(::open(path.c_str(), FlagsOf(opening), 0666));
    error = fd.IsOpen() ? std::error_code() : LastError();
    return fd;
}

std::error_code LockFile(int fd, FileLock lock) {
    // flock ties the lock to this opening of the file, so a second opening conflicts even within
    // the same process.
    const int operation = (lock == FileLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    return ::flock(fd, operation) == 0 ? std::error_code() : LastError();
}

std::error_code FactsOfOpenFile(int fd, FileFacts& facts) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return LastError();
    }
    facts.kind = S_ISREG(status.st_mode)   ? FileKind::Regular
                 : S_ISDIR(status.st_mode) ? FileKind::Folder
                                           : FileKind::Other;
    facts.size = static_cast<std::uint64_t>(status.st_size);
    // Seconds and nanoseconds become one number: 5 s and 7 ns give 5'000'000'007.
    facts.modified =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return {};
}

std::error_code SeekTo(int fd, std::uint64_t offset) {
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        return LastError();
    }
    return {};
}

std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size, std::error_code& error) {
    ssize_t count = 0;
    do {
        // A read interrupted before data came is repeated; a short count is returned as it is, and
        // ReadFully asks for more.
        count = ::read(fd, buffer, size);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        error = LastError();
    }
    return count;
}

void RemoveOpenFile(int fd, const std::filesystem::path& path) {
    struct stat open {};
    struct stat named {};
    // Inode numbers repeat across file systems, so the device must match too. If either lookup
    // fails, nothing is removed.
    if (::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
        open.st_dev == named.st_dev && open.st_ino == named.st_ino) {
        ::unlink(path.c_str());
    }
}

}  // namespace tarvik::system
