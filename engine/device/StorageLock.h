// One game per storage folder. A running game holds an advisory lock (flock) on "snoutfield.lock"
// in its folder for as long as its StorageLock lives, so a second game on the same folder can be
// refused before it reads or writes anything there. The kernel drops the lock with the process,
// however it ends: a lock file left by a run that was killed does not block the next one.
//
// The file is opened without following a symbolic link and closed on exec, so a browser or store
// page the game starts never inherits the lock. In a folder that cannot be written the lock is
// still taken on an existing file (opened read-only); where no lock file can be had at all the
// result says so and the caller plays on unlocked (its saves will fail there anyway).
// On the web the page takes the browser's own lock instead; Take always succeeds there.
#pragma once

#include <string>

namespace engine {

inline constexpr const char* kStorageLockFile = "snoutfield.lock";

class StorageLock {
public:
    enum class Status {
        Held,         // this process holds the folder
        Busy,         // another process holds it
        Unavailable,  // no lock file could be opened or locked (see Error())
    };

    // Creates the folder when missing, then tries the lock without waiting.
    [[nodiscard]] static StorageLock Take(const std::string& p_dir);

    StorageLock() = default;
    StorageLock(StorageLock&& p_other) noexcept;
    StorageLock& operator=(StorageLock&& p_other) noexcept;
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;
    ~StorageLock();

    [[nodiscard]] Status GetStatus() const { return _status; }
    [[nodiscard]] const std::string& Path() const { return _path; }
    [[nodiscard]] const std::string& Error() const { return _error; }  // why Unavailable
    void Release();                                                    // idempotent

private:
    Status _status = Status::Unavailable;
    int _fd = -1;
    std::string _path;
    std::string _error;
};

}  // namespace engine
