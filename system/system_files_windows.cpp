#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>

#include "system/last_error.h"
#include "system/last_windows_error.h"
#include "system/system_files.h"

namespace tarvik::system {

using system::LastError;
using system::LastWindowsError;
using system::UniqueFd;

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// Windows' byte-range locks are mandatory: a lock on the data would keep even our own reader
// out. The lock is taken on one byte far past any file's end instead, which only other lockers
// look at, as with an advisory lock.
constexpr DWORD kLockOffsetLow = 0xFFFFFFFE;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

}  // namespace

UniqueFd OpenFile(const std::filesystem::path& path, FileOpening opening, std::error_code& error) {
    const bool reading = opening == FileOpening::Read || opening == FileOpening::ReadWithoutWaiting;
    // Others may read, write, rename and delete it meanwhile, as on Linux. Asking for no more
    // than reading or writing keeps it open to those who share only these.
    const DWORD access = reading ? GENERIC_READ : GENERIC_WRITE;
    const DWORD creation = opening == FileOpening::AppendNew ? CREATE_NEW : OPEN_EXISTING;
    // Backup semantics let a folder open, so that a reader can tell it is one.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (reading ? FILE_FLAG_BACKUP_SEMANTICS : 0);
    const HANDLE handle =
        ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, creation, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastWindowsError();
        return UniqueFd();
    }
    const int mode = reading                                       ? _O_RDONLY
                     : opening == FileOpening::WriteWithoutWaiting ? 0
                                                                   : _O_APPEND;
    UniqueFd fd(::_open_osfhandle(reinterpret_cast<intptr_t>(handle), mode));
    if (!fd.IsOpen()) {
        error = LastError();
        ::CloseHandle(handle);
        return fd;
    }
    error = {};
    return fd;
}

std::error_code LockFile(int fd, FileLock lock) {
    OVERLAPPED at{};
    at.Offset = kLockOffsetLow;
    at.OffsetHigh = kLockOffsetHigh;
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (lock == FileLock::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (::LockFileEx(HandleOf(fd), flags, 0, 1, 0, &at)) {
        return {};
    }
    return LastWindowsError();
}

std::error_code FactsOfOpenFile(int fd, FileFacts& facts) {
    const HANDLE handle = HandleOf(fd);
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        facts = {FileKind::Other, 0};
        return {};
    }
    if (!::GetFileInformationByHandle(handle, &information)) {
        return LastWindowsError();
    }
    facts.kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder
                                                                                : FileKind::Regular;
    facts.size =
        static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
    facts.modified = static_cast<std::int64_t>(
        static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32 |
        information.ftLastWriteTime.dwLowDateTime);
    return {};
}

std::error_code SeekTo(int fd, std::uint64_t offset) {
    if (::_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) {
        return LastError();
    }
    return {};
}

std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size, std::error_code& error) {
    const int count =
        ::_read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (count < 0) {
        error = LastError();
    }
    return count;
}

namespace {

bool SameFile(HANDLE one, HANDLE other) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return ::GetFileInformationByHandle(one, &first) &&
           ::GetFileInformationByHandle(other, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

// The name is opened for deleting and compared by file identity with the open file, so what
// is deleted is the file that was checked.
void RemoveOpenFile(int fd, const std::filesystem::path& path) {
    const HANDLE named = ::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return;
    }
    if (SameFile(HandleOf(fd), named)) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        ::SetFileInformationByHandle(named, FileDispositionInfo, &disposition, sizeof disposition);
    }
    ::CloseHandle(named);
}

}  // namespace tarvik::system
