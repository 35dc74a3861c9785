#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/platform/StorageFile.h"
#include "tests/support/FileSizeLimit.h"

using namespace Tarvo;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p_path, const std::string& p_text) {
    std::ofstream(p_path, std::ios::binary) << p_text;
}

class StorageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) /
               ("snout_storage_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _outside = _dir.string() + "-outside";
        fs::remove_all(_outside);
    }
    void TearDown() override {
        fs::remove_all(_dir);
        fs::remove_all(_outside);
    }

    std::string Path(const char* p_name = "user.dat") const { return (_dir / p_name).string(); }
    // Every name in the folder, sorted.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(_dir)) names.insert(e.path().filename().string());
        return names;
    }

    fs::path _dir;
    fs::path _outside;  // a file elsewhere that a planted link points at
};

TEST_F(StorageFileTest, AnAtomicWriteLeavesOnlyTheFileWithTheUsualMode) {
    std::string error;
    ASSERT_TRUE(StorageFile::WriteAtomic(Path(), "first", error)) << error;
    ASSERT_TRUE(StorageFile::WriteAtomic(Path(), "second", error)) << error;
    EXPECT_EQ(ReadAll(Path()), "second");
    EXPECT_EQ(Names(), std::set<std::string>{"user.dat"});
    struct stat st {};
    ASSERT_EQ(::stat(Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A link planted where an older version put its temporary file, pointing at a file elsewhere (or at
// nothing yet): the save never writes through it.
TEST_F(StorageFileTest, APlantedLinkIsNeverWrittenThrough) {
    for (bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "the link's target exists" : "the link dangles");
        fs::remove(_outside);
        if (targetExists) WriteFile(_outside, "someone else's file");
        fs::remove(Path("user.dat.tmp"));
        fs::create_symlink(_outside, Path("user.dat.tmp"));
        std::string error;
        ASSERT_TRUE(StorageFile::WriteAtomic(Path(), "the profile", error)) << error;
        EXPECT_EQ(ReadAll(Path()), "the profile");
        if (targetExists)
            EXPECT_EQ(ReadAll(_outside), "someone else's file");
        else
            EXPECT_FALSE(fs::exists(_outside));
        EXPECT_TRUE(fs::is_symlink(Path("user.dat.tmp"))) << "not ours to remove";
    }
}

// Two games on one folder save the same file at once, over and over. Each save must land whole:
// never a failure because the other game took the temporary file, never a mix of the two.
TEST_F(StorageFileTest, TwoGamesSavingOneFileAtOnceNeverMixOrFail) {
    const std::string contents[2] = {std::string(256 * 1024, 'a'), std::string(200 * 1024, 'b')};
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            for (int i = 0; i < 150; ++i) {
                std::string error;
                if (!StorageFile::WriteAtomic(Path(), contents[c], error)) ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    const std::string last = ReadAll(Path());
    EXPECT_TRUE(last == contents[0] || last == contents[1]) << "a mix of " << last.size() << " bytes";
    EXPECT_EQ(Names(), std::set<std::string>{"user.dat"});
}

TEST_F(StorageFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* what;
        rlim_t limit;       // file-size limit during the save; 0 for none
        bool folderAtPath;  // a folder with something in it holds the target's name: the rename fails
        const char* reason;
    } cases[] = {
        {"the disk is full from the first byte", 0, false, "File too large"},
        {"the disk fills half-way through", 4096, false, "File too large"},
        {"the rename is refused", RLIM_INFINITY, true, nullptr},
    };
    const std::string next(10000, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        std::string error;
        if (c.folderAtPath) {
            fs::create_directories(_dir / "user.dat" / "inside");
        } else {
            ASSERT_TRUE(StorageFile::WriteAtomic(Path(), "old", error)) << error;
        }
        const std::set<std::string> before = Names();
        {
            snout_test::FileSizeLimit limit(c.limit);
            EXPECT_FALSE(StorageFile::WriteAtomic(Path(), next, error));
        }
        if (c.reason) {
            EXPECT_EQ(error, c.reason);
        }
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Names(), before) << "the temporary file stayed";
        if (!c.folderAtPath) {
            EXPECT_EQ(ReadAll(Path()), "old");
        }
    }
}

TEST_F(StorageFileTest, AKilledGamesTemporaryFilesGoAtTheNextSaveOnceStale) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Entry {
        const char* name;
        bool stale;    // untouched for an hour
        bool removed;  // by the next save of user.dat
    } entries[] = {
        {"user.dat.tmp-Ab3xYz", true, true},   {"user.dat.tmp", true, true},  // an earlier version's name
        {"user.dat.tmp-Fresh1", false, false},  // maybe another game's save in progress
        {"user.dat.tmp-toolong", true, false}, {"user.dat.tmp-ab.xyz", true, false},
        {"other.dat.tmp-Ab3xYz", true, false}, {"user.dat.bak-20261223T154200Z", true, false},
    };
    for (const Entry& e : entries) {
        WriteFile(_dir / e.name, e.name);
        if (e.stale) fs::last_write_time(_dir / e.name, longAgo);
    }
    // A folder and a link of the pattern are not files a save left: left alone.
    fs::create_directory(_dir / "user.dat.tmp-Folder");
    fs::create_symlink(_outside, _dir / "user.dat.tmp-Linked");

    std::string error;
    ASSERT_TRUE(StorageFile::WriteAtomic(Path(), "profile", error)) << error;
    std::set<std::string> expected{"user.dat", "user.dat.tmp-Folder", "user.dat.tmp-Linked"};
    for (const Entry& e : entries)
        if (!e.removed) expected.insert(e.name);
    EXPECT_EQ(Names(), expected);
}

TEST_F(StorageFileTest, CopiesAndMovesAsideNeverReplaceAnythingNorWriteThroughALink) {
    const double t = 1798040520;  // 2026-12-23 15:42:00 UTC
    struct Case {
        const char* what;
        bool copy;  // CopyAside, else KeepAside
    } cases[] = {{"copied aside", true}, {"moved aside", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        fs::remove(_outside);
        const std::string first = Path() + ".bak-20261223T154200Z";
        WriteFile(first, "an earlier copy");
        // The second name is a link to nowhere: taking it would write a file elsewhere.
        fs::create_symlink(_outside, first + "-2");
        WriteFile(Path(), "damaged");
        std::string error;
        const std::string kept =
            c.copy ? StorageFile::CopyAside(Path(), t, error) : StorageFile::KeepAside(Path(), t, error);
        ASSERT_EQ(kept, first + "-3") << error;
        EXPECT_EQ(ReadAll(kept), "damaged");
        EXPECT_EQ(ReadAll(first), "an earlier copy");
        EXPECT_FALSE(fs::exists(_outside));
        EXPECT_EQ(fs::exists(Path()), c.copy);
        const std::set<std::string> expected =
            c.copy
                ? std::set<std::string>{"user.dat", "user.dat.bak-20261223T154200Z",
                                        "user.dat.bak-20261223T154200Z-2", "user.dat.bak-20261223T154200Z-3"}
                : std::set<std::string>{"user.dat.bak-20261223T154200Z", "user.dat.bak-20261223T154200Z-2",
                                        "user.dat.bak-20261223T154200Z-3"};
        EXPECT_EQ(Names(), expected);
    }
}

TEST_F(StorageFileTest, ACopyCutShortByAFullDiskNeverAppears) {
    WriteFile(Path(), std::string(100000, 'd'));
    std::string error, kept;
    {
        snout_test::FileSizeLimit limit(50000);
        kept = StorageFile::CopyAside(Path(), 1798040520, error);
    }
    EXPECT_EQ(kept, "");
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(Names(), std::set<std::string>{"user.dat"});
}

// A line cut short by a full disk would glue itself to the next line written once there is space
// again, spoiling both. The file must only ever hold whole lines.
TEST_F(StorageFileTest, AnAppendCutShortIsRolledBackAndTheNextLineIsWhole) {
    const std::string log = Path("analytics.jsonl");
    const std::string earlier = "{\"n\":1}\n{\"n\":2}\n";
    const std::string line(300, 'x');
    struct Case {
        const char* what;
        rlim_t limit;
    } cases[] = {
        {"no room at all", earlier.size()},
        {"room for part of the line", earlier.size() + 100},
        {"room for all but the line's end", earlier.size() + line.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(log, earlier);
        std::string error;
        {
            snout_test::FileSizeLimit limit(c.limit);
            for (int attempt = 0; attempt < 3; ++attempt) {
                EXPECT_FALSE(StorageFile::AppendLine(log, line, 1 << 20, error));
                EXPECT_EQ(error, "File too large");
                EXPECT_EQ(ReadAll(log), earlier);
            }
        }
        ASSERT_TRUE(StorageFile::AppendLine(log, "{\"n\":3}", 1 << 20, error)) << error;
        EXPECT_EQ(ReadAll(log), earlier + "{\"n\":3}\n");
    }
}

TEST_F(StorageFileTest, ALineLeftWithoutItsEndIsEndedBeforeTheNext) {
    const std::string log = Path("analytics.jsonl");
    WriteFile(log, "{\"n\":1}\n{\"n\":");  // cut by a crash of an earlier version
    std::string error;
    ASSERT_TRUE(StorageFile::AppendLine(log, "{\"n\":3}", 1 << 20, error)) << error;
    EXPECT_EQ(ReadAll(log), "{\"n\":1}\n{\"n\":\n{\"n\":3}\n");
}

}  // namespace
