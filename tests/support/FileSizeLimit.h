// A full disk, for real: while a FileSizeLimit lives, no file of this process can grow past
// p_bytes. A write that would cross the limit is cut short and the next one fails with EFBIG, as
// writes to a full disk are cut short and then fail with ENOSPC. SIGXFSZ is ignored meanwhile, so
// the write fails instead of the process. Only the soft limit moves, so it can be raised again.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace snout_test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t p_bytes) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &_before), 0) << std::strerror(errno);
        rlimit limit = _before;
        limit.rlim_cur = p_bytes;
        _oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0) << std::strerror(errno);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_before);
        ::signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _before{};
    sighandler_t _oldHandler = SIG_DFL;
};

}  // namespace snout_test
