// One game per storage folder: a second holder is refused while the first lives, in this process
// or another, and a holder that was killed leaves nothing that blocks. Lock files that cannot be
// trusted (a link, a folder) are never followed or locked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device/StorageLock.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StorageLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "snout-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    std::string _dir;
};

TEST_F(StorageLockTest, SecondHolderInTheSameProcessIsRefusedUntilTheFirstLetsGo) {
    StorageLock first = StorageLock::Take(_dir + "/fresh");
    ASSERT_EQ(first.GetStatus(), StorageLock::Status::Held) << first.Error();
    EXPECT_TRUE(fs::is_regular_file(_dir + "/fresh/" + kStorageLockFile));
    EXPECT_EQ(StorageLock::Take(_dir + "/fresh").GetStatus(), StorageLock::Status::Busy);
    // A moved lock is still held; only its last owner lets go.
    StorageLock moved = std::move(first);
    EXPECT_EQ(StorageLock::Take(_dir + "/fresh").GetStatus(), StorageLock::Status::Busy);
    moved.Release();
    EXPECT_EQ(StorageLock::Take(_dir + "/fresh").GetStatus(), StorageLock::Status::Held);
}

// Another process holds the folder; once it is killed (no chance to clean up), its lock file stays
// but blocks nobody.
TEST_F(StorageLockTest, AKilledHolderLeavesNoBlockingLock) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StorageLock held = StorageLock::Take(_dir);
        const char status = held.GetStatus() == StorageLock::Status::Held ? 'y' : 'n';
        (void)!::write(ready[1], &status, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char status = 0;
    ASSERT_EQ(::read(ready[0], &status, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(status, 'y');
    EXPECT_EQ(StorageLock::Take(_dir).GetStatus(), StorageLock::Status::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(fs::exists(_dir + "/" + kStorageLockFile));
    EXPECT_EQ(StorageLock::Take(_dir).GetStatus(), StorageLock::Status::Held);
}

TEST_F(StorageLockTest, UntrustedLockFilesAreNeitherFollowedNorLocked) {
    struct Case {
        const char* name;
        void (*make)(const std::string& p_dir);
        const char* error;
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         [](const std::string& p_dir) {
             std::ofstream(p_dir + "/target") << "keep";
             fs::create_directories(p_dir + "/store");
             fs::create_symlink(p_dir + "/target", p_dir + "/store/" + kStorageLockFile);
         },
         "symbolic link"},
        {"a dangling link",
         [](const std::string& p_dir) {
             fs::create_directories(p_dir + "/store");
             fs::create_symlink(p_dir + "/nowhere", p_dir + "/store/" + kStorageLockFile);
         },
         "symbolic link"},
        {"a folder in its place",
         [](const std::string& p_dir) { fs::create_directories(p_dir + "/store/" + kStorageLockFile); }, ""},
        {"a file where the storage folder should be",
         [](const std::string& p_dir) { std::ofstream(p_dir + "/store") << "x"; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(_dir)) fs::remove_all(entry.path(), ec);
        c.make(_dir);
        StorageLock lock = StorageLock::Take(_dir + "/store");
        EXPECT_EQ(lock.GetStatus(), StorageLock::Status::Unavailable);
        EXPECT_FALSE(lock.Error().empty());
        EXPECT_NE(lock.Error().find(c.error), std::string::npos) << lock.Error();
        EXPECT_FALSE(fs::exists(_dir + "/nowhere")) << "the link was followed";
        if (fs::exists(_dir + "/target")) {
            std::ifstream in(_dir + "/target");
            std::string text;
            in >> text;
            EXPECT_EQ(text, "keep");
        }
    }
}

}  // namespace
