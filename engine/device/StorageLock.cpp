/*
 * Takes and gives up the per-folder game lock. Take makes the folder, opens the lock file and
 * tries flock once, and its result is read from the returned object's status, since a failure
 * leaves a status and, unless Busy, an error text. The descriptor in _fd is the lock itself: moves
 * hand it on, and Release, also run by the destructor, closes it.
 */
#include "engine/device/StorageLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

StorageLock StorageLock::Take(const std::string& p_dir) {
    StorageLock lock;
    lock._path = (std::filesystem::path(p_dir) / kStorageLockFile).string();
#ifdef __EMSCRIPTEN__
    lock._status = Status::Held;
#else
    // A failure here is not reported by itself: the open below then fails and supplies the error
    // text.
    std::error_code ec;
    std::filesystem::create_directories(p_dir, ec);
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    int fd = ::open(lock._path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    // A folder we may not write still locks: an earlier run left the file there.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(lock._path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        lock._error = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return lock;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        lock._error = "not a regular file";
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        // The flock belongs to this open of the file, so a second Take within the same process
        // also ends up Busy while the first is held.
        if (why == EWOULDBLOCK) {
            lock._status = Status::Busy;
        } else {
            lock._error = std::strerror(why);
        }
        return lock;
    }
    lock._fd = fd;
    lock._status = Status::Held;
#endif
    return lock;
}

StorageLock::StorageLock(StorageLock&& p_other) noexcept
    : _status(p_other._status),
      _fd(std::exchange(p_other._fd, -1)),
      _path(std::move(p_other._path)),
      _error(std::move(p_other._error)) {
    // The source gave its descriptor away and must no longer report Held.
    p_other._status = Status::Unavailable;
}

StorageLock& StorageLock::operator=(StorageLock&& p_other) noexcept {
    if (this != &p_other) {
        // Drops the lock held so far; otherwise its descriptor would leak and keep that folder
        // locked.
        Release();
        _status = p_other._status;
        _fd = std::exchange(p_other._fd, -1);
        _path = std::move(p_other._path);
        _error = std::move(p_other._error);
        p_other._status = Status::Unavailable;
    }
    return *this;
}

StorageLock::~StorageLock() {
    Release();
}

void StorageLock::Release() {
#ifndef __EMSCRIPTEN__
    if (_fd >= 0) ::close(_fd);  // closing the only descriptor drops the flock
#endif
    _fd = -1;
    // Busy stays as it is, so the reason for a refused lock survives a Release.
    if (_status == Status::Held) _status = Status::Unavailable;
}

}  // namespace engine
