/*
 * Reads, replaces, sets aside and appends to files with POSIX calls, turning each failure into a
 * text in p_error. WriteAtomic and KeepAside both end in a rename, then sync the folder and tell
 * the one registered listener, in that order. AppendLine writes in place and takes neither of
 * those last steps.
 */
#include "game/platform/StorageFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace Tarvo::StorageFile {
namespace {

namespace fs = std::filesystem;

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

// One write may take only part of the data: if 4 of 10 bytes go out, the next round starts at
// offset 4. An interrupted call is simply repeated.
bool WriteAll(int p_fd, std::string_view p_content, std::string& p_error) {
    size_t done = 0;
    while (done < p_content.size()) {
        ssize_t n = ::write(p_fd, p_content.data() + done, p_content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Errno(p_error);
        done += static_cast<size_t>(n);
    }
    return true;
}

// The fsync has to succeed before WriteAtomic renames the file; otherwise a crash could leave the
// new name on incomplete data.
bool WriteSynced(const std::string& p_path, std::string_view p_content, std::string& p_error) {
    int fd = ::open(p_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Errno(p_error);
    if (!WriteAll(fd, p_content, p_error) || ::fsync(fd) != 0) {
        // WriteAll has already given its reason, so an empty text means fsync failed. errno is
        // read before close can change it.
        if (p_error.empty()) Errno(p_error);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) return Errno(p_error);
    return true;
}

// Makes a rename durable; a failure here loses nothing already written, so it is ignored.
void SyncFolder(const std::string& p_path) {
    const std::string dir = fs::path(p_path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    // The temporary file sits beside the target so that the rename stays within one file system.
    const std::string temp = p_path + ".tmp";
    bool ok = WriteSynced(temp, p_content, p_error);
    if (ok && std::rename(temp.c_str(), p_path.c_str()) != 0) ok = Errno(p_error);
    if (!ok) {
        std::error_code ec;
        if (fs::is_regular_file(temp, ec)) fs::remove(temp, ec);
        return false;
    }
    SyncFolder(p_path);
    Replaced(p_path);
    return true;
}

std::string KeepAside(const std::string& p_path, double p_utcSeconds, std::string& p_error) {
    const std::string base = p_path + ".bak-" + UtcStamp(p_utcSeconds);
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        // Looks at the name itself without following links, so a dangling link also counts as
        // taken.
        if (fs::exists(fs::symlink_status(name, ec))) continue;
        if (std::rename(p_path.c_str(), name.c_str()) != 0) {
            Errno(p_error);
            return {};
        }
        SyncFolder(p_path);
        Replaced(name);
        return name;
    }
    p_error = "too many kept copies";
    return {};
}

void SetOnFileReplaced(void (*p_listener)(const std::string& p_path)) {
    g_onFileReplaced = p_listener;
}

bool AppendLine(const std::string& p_path, std::string_view p_line, size_t p_rotateBytes,
                std::string& p_error) {
    if (!MakeParent(p_path, p_error)) return false;
    std::error_code ec;
    const uintmax_t size = fs::file_size(p_path, ec);
    // The 1 is the newline: with a limit of 100 and 95 bytes stored, a 4-byte line still fits and
    // a 5-byte line rotates first. An empty file is never rotated, even for an overlong line.
    if (!ec && size > 0 && size + p_line.size() + 1 > p_rotateBytes) {
        const std::string older = p_path + ".1";
        if (std::rename(p_path.c_str(), older.c_str()) != 0) return Errno(p_error);
    }
    int fd = ::open(p_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return Errno(p_error);
    std::string line(p_line);
    line += '\n';
    const bool ok = WriteAll(fd, line, p_error);
    // A failed close is reported only when the write went well, so the first reason is kept.
    if (::close(fd) != 0 && ok) return Errno(p_error);
    return ok;
}

}  // namespace Tarvo::StorageFile
