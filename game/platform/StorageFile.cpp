#include "game/platform/StorageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

namespace Tarvo::StorageFile {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSuffixLength = 6;
constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

void (*g_onFileReplaced)(const std::string&) = nullptr;

// Call this only once the rename has succeeded, so the listener finds the finished file at the
// path it is given.
void Replaced(const std::string& p_path) {
    if (g_onFileReplaced) g_onFileReplaced(p_path);
}

// Reads errno, so it has to come before any other call that could change it. It returns false so
// that a caller can fail in one statement.
bool Errno(std::string& p_error) {
    p_error = std::strerror(errno);
    return false;
}

// A bare file name has no parent part and needs no folder, so it counts as success.
bool MakeParent(const std::string& p_path, std::string& p_error) {
    const fs::path dir = fs::path(p_path).parent_path();
    if (dir.empty()) return true;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) p_error = ec.message();
    return !ec;
}

fs::path Folder(const std::string& p_path) {
    const fs::path dir = fs::path(p_path).parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

bool WriteAll(int p_fd, std::string_view p_content, std::string& p_error) {
    size_t done = 0;
    while (done < p_content.size()) {
        ssize_t n = ::write(p_fd, p_content.data() + done, p_content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Errno(p_error);
        if (n == 0) {
            p_error = "nothing written";
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Closes p_fd whatever happened; a close that fails counts as a failed write (some file systems only
// report a full disk there).
bool Close(int p_fd, bool p_ok, std::string& p_error) {
    if (::close(p_fd) != 0 && p_ok) return Errno(p_error);
    return p_ok;
}

// Makes a rename durable; a failure here loses nothing already written, so it is ignored.
void SyncFolder(const std::string& p_path) {
    int fd = ::open(Folder(p_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string UtcStamp(double p_utcSeconds) {
    std::time_t t = static_cast<std::time_t>(std::floor(p_utcSeconds));
    std::tm tm{};
    char text[32] = "unknown-time";
    if (::gmtime_r(&t, &tm)) std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Names only need to be hard to guess and to differ between processes: an exclusive create catches
// any collision. Never the game's seeded random source, which would change the matches.
uint64_t NextRandom() {
    static std::atomic<uint64_t> state = [] {
        uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        try {
            std::random_device device;
            seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
        } catch (...) {
            // No entropy source: the clock alone still gives a name per attempt.
        }
        return seed;
    }();
    // splitmix64, with the process id so that forked processes part ways at once.
    uint64_t z =
        state.fetch_add(0x9E3779B97F4A7C15ULL) + static_cast<uint64_t>(::getpid()) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Creates "<p_path>.tmp-XXXXXX" for writing: exclusively (an existing file, folder or link of that
// name, even a dangling link, makes it try another name) and never through a link.
int CreateTemp(const std::string& p_path, std::string& p_temp, std::string& p_error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint64_t bits = NextRandom();
        std::string suffix(kSuffixLength, 'A');
        for (char& c : suffix) {
            c = kSuffixChars[bits % (sizeof kSuffixChars - 1)];
            bits /= sizeof kSuffixChars - 1;
        }
        p_temp = p_path + kTempInfix + suffix;
        const int fd = ::open(p_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST && errno != EINTR) {
            Errno(p_error);
            p_temp.clear();
            return -1;
        }
    }
    p_temp.clear();
    p_error = "no free name for a temporary file";
    return -1;
}

bool IsTempName(std::string_view p_name, std::string_view p_prefix) {
    if (p_name.size() != p_prefix.size() + kSuffixLength || p_name.substr(0, p_prefix.size()) != p_prefix)
        return false;
    return p_name.substr(p_prefix.size()).find_first_not_of(kSuffixChars) == std::string_view::npos;
}

// Removes the temporary files of p_path that a killed game left behind: only regular files of our
// own pattern ("<name>.tmp-XXXXXX", or "<name>.tmp" as earlier versions named it) not touched for
// kStaleTempSeconds, so a second game's save in progress is never disturbed.
void RemoveStaleTemps(const std::string& p_path) {
    const std::string name = fs::path(p_path).filename().string();
    const std::string prefix = name + kTempInfix;
    const std::string older = name + ".tmp";
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(Folder(p_path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry != older && !IsTempName(entry, prefix)) continue;
        std::error_code entryEc;
        if (!it->is_regular_file(entryEc) || it->is_symlink(entryEc)) continue;
        const auto written = it->last_write_time(entryEc);
        if (entryEc || now - written < std::chrono::seconds(kStaleTempSeconds)) continue;
        fs::remove(it->path(), entryEc);
    }
}

// Gives p_from the first free name of base, base-2, base-3... without ever replacing a file: a hard
// link fails on an existing name. Where the file system has no hard links (the browser's), a look
// before the rename has to do. Returns the name, or "" with p_error set; p_from is gone on success.
std::string MoveToFreeName(const std::string& p_from, const std::string& p_base, std::string& p_error) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? p_base : p_base + "-" + std::to_string(n);
        if (::link(p_from.c_str(), name.c_str()) == 0) {
            ::unlink(p_from.c_str());
            return name;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != ENOSYS && errno != EMLINK && errno != EOPNOTSUPP) {
            Errno(p_error);
            return {};
        }
        std::error_code ec;
        if (fs::exists(fs::symlink_status(name, ec))) continue;
        if (std::rename(p_from.c_str(), name.c_str()) != 0) {
            Errno(p_error);
            return {};
        }
        return name;
    }
    p_error = "too many kept copies";
    return {};
}

bool CopyBytes(int p_from, int p_to, std::string& p_error) {
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(p_from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Errno(p_error);
        if (n == 0) return true;
        if (!WriteAll(p_to, std::string_view(buffer, static_cast<size_t>(n)), p_error)) return false;
    }
}

}  // namespace

ReadStatus ReadBounded(const std::string& p_path, size_t p_maxBytes, std::string& p_content,
                       std::string& p_error) {
    std::error_code ec;
    const fs::file_status st = fs::status(p_path, ec);
    // Tested before ec, because a missing file may set ec as well and is not a failure here.
    if (st.type() == fs::file_type::not_found) return ReadStatus::Missing;
    if (ec || !fs::is_regular_file(st)) {
        p_error = ec ? ec.message() : "not a regular file";
        return ReadStatus::Failed;
    }
    int fd = ::open(p_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Errno(p_error);
        return ReadStatus::Failed;
    }
    // The extra byte tells a full file from an oversized one: with a limit of 10, reading 10 bytes
    // is accepted and reading 11 is TooLarge.
    std::string content(p_maxBytes + 1, '\0');
    size_t got = 0;
    while (got < content.size()) {
        ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Errno(p_error);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > p_maxBytes) {
        p_error = "larger than " + std::to_string(p_maxBytes) + " bytes";
        return ReadStatus::TooLarge;
    }
    content.resize(got);
    p_content = std::move(content);
    return ReadStatus::Read;
}

bool WriteAtomic(const std::string& p_path, std::string_view p_content, std::string& p_error) {
    if (!MakeParent(p_path, p_error)) return false;
    RemoveStaleTemps(p_path);
    std::string temp;
    const int fd = CreateTemp(p_path, temp, p_error);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, p_content, p_error);
    if (ok && ::fsync(fd) != 0) ok = Errno(p_error);
    ok = Close(fd, ok, p_error);
    if (ok && std::rename(temp.c_str(), p_path.c_str()) != 0) ok = Errno(p_error);
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(p_path);
    Replaced(p_path);
    return true;
}

std::string KeepAside(const std::string& p_path, double p_utcSeconds, std::string& p_error) {
    const std::string name = MoveToFreeName(p_path, p_path + ".bak-" + UtcStamp(p_utcSeconds), p_error);
    if (name.empty()) return {};
    SyncFolder(p_path);
    Replaced(name);
    return name;
}

std::string CopyAside(const std::string& p_path, double p_utcSeconds, std::string& p_error) {
    const int from = ::open(p_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        Errno(p_error);
        return {};
    }
    std::string temp;
    const int to = CreateTemp(p_path, temp, p_error);
    if (to < 0) {
        ::close(from);
        return {};
    }
    bool ok = CopyBytes(from, to, p_error);
    ::close(from);
    if (ok && ::fsync(to) != 0) ok = Errno(p_error);
    ok = Close(to, ok, p_error);
    std::string name;
    if (ok) name = MoveToFreeName(temp, p_path + ".bak-" + UtcStamp(p_utcSeconds), p_error);
    if (name.empty()) {
        ::unlink(temp.c_str());
        return {};
    }
    SyncFolder(p_path);
    Replaced(name);
    return name;
}

void SetOnFileReplaced(void (*p_listener)(const std::string& p_path)) {
    g_onFileReplaced = p_listener;
}

bool AppendLine(const std::string& p_path, std::string_view p_line, size_t p_rotateBytes,
                std::string& p_error) {
    if (!MakeParent(p_path, p_error)) return false;
    std::error_code ec;
    const uintmax_t size = fs::file_size(p_path, ec);
    if (!ec && size > 0 && size + p_line.size() + 1 > p_rotateBytes) {
        const std::string older = p_path + ".1";
        if (std::rename(p_path.c_str(), older.c_str()) != 0) return Errno(p_error);
    }
    int fd = ::open(p_path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return Errno(p_error);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Errno(p_error);
        ::close(fd);
        return false;
    }
    const off_t before = st.st_size;
    std::string line;
    line.reserve(p_line.size() + 2);
    // A line left without its end (by a crash mid-write, or a cut that itself failed) is ended
    // first, so it spoils only itself and never the line after it.
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n') line += '\n';
    line += p_line;
    line += '\n';
    bool ok = WriteAll(fd, line, p_error);
    // The file goes back to its size before this line: a part of a line would glue itself to the
    // next one written. If even that fails, the next append ends the part first.
    if (!ok && ::ftruncate(fd, before) != 0) p_error += "; the part written stays";
    return Close(fd, ok, p_error);
}

}  // namespace Tarvo::StorageFile
