// Programs kept between runs: the first build writes the driver's binary into the cache folder, the
// next links from it and draws the same; a damaged, foreign or driver-refused file is deleted,
// the program is compiled from source as if there were none, and the file is written again.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/render/ProgramCacheFile.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/ProgramCache.h"
#include "tests/engine/render/gl/GlTestContext.h"

using namespace engine;

namespace {

// Builds one tiny green program again and again through GlResources::BuildProgram and judges each
// build twice: by the colour at the window's centre and by how far the cache's counters moved. The
// fixture gives each test a temporary folder of its own, so the first build there finds no file.
// Draw deletes its program every time, which makes the next call go back to the cache or the
// source. The counters run on across tests, so each test takes a reading first and compares
// differences.
const char* kVs = R"(
precision highp float;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kFs = R"(
out vec4 oColor;
void main() { oColor = vec4(0.0, 1.0, 0.0, 1.0); }
)";

class ProgramCacheTest : public gltest::GlTest {
protected:
    void SetUp() override {
        gltest::GlTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the GL
        // calls below would run with no context.
        if (IsSkipped()) return;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats <= 0) GTEST_SKIP() << "the driver hands out no program binaries";
        // mkdtemp writes the name it chose over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char dir[] = "/tmp/snout_program_cache_XXXXXX";
        ASSERT_TRUE(mkdtemp(dir));
        _dir = dir;
        gl::SetProgramCacheFolder(_dir + "/gl-programs");
        glGenVertexArrays(1, &_vao);
    }
    // Runs after a skipped or failed SetUp too, hence the checks: _vao is still 0 and _dir still
    // empty if SetUp stopped before setting them.
    void TearDown() override {
        gl::SetProgramCacheFolder("");
        if (_vao) glDeleteVertexArrays(1, &_vao);
        std::error_code ec;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
    }
    // Builds the program, draws it over the window and returns the centre's colour (black: none).
    Color Draw() {
        GLuint p = GlResources::BuildProgram("cache test", kVs, kFs);
        // Pixel reads the bound framebuffer, so the window's own has to be bound for both the draw
        // and the read.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, gltest::kWidth, gltest::kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (p) {
            glUseProgram(p);
            glBindVertexArray(_vao);
            // No vertex buffer is needed: ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one
            // triangle that covers the whole window, its centre included.
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(0);
            glDeleteProgram(p);
        }
        return Pixel(gltest::kWidth / 2, gltest::kHeight / 2);
    }
    std::string File() const { return gl::ProgramCacheEntryFor(kVs, kFs).path; }

    std::string _dir;
    GLuint _vao = 0;
};

TEST_F(ProgramCacheTest, FirstBuildKeepsTheBinaryAndTheNextLinksFromIt) {
    const gl::ProgramCacheCounts before = gl::ProgramCacheCountsSoFar();
    EXPECT_EQ(Draw().g, 1.0f);
    ASSERT_TRUE(std::filesystem::is_regular_file(File()));
    EXPECT_EQ(gl::ProgramCacheCountsSoFar().stored, before.stored + 1);
    EXPECT_EQ(Draw().g, 1.0f);
    const gl::ProgramCacheCounts after = gl::ProgramCacheCountsSoFar();
    EXPECT_EQ(after.loaded, before.loaded + 1);
    EXPECT_EQ(after.stored, before.stored + 1) << "a program linked from its file is not written again";
    EXPECT_EQ(after.refused, before.refused);
}

struct BadFile {
    const char* name;
    // Takes the bytes of a good file and the key it was stored under, and returns what to put in
    // its place.
    std::function<std::string(const std::string& good, uint64_t key)> make;
};

TEST_F(ProgramCacheTest, BadFileIsReplacedAndTheProgramStillDraws) {
    const BadFile cases[] = {
        {"garbage", [](const std::string&, uint64_t) { return std::string("not a program at all"); }},
        {"cut short", [](const std::string& good, uint64_t) { return good.substr(0, good.size() / 2); }},
        {"another program's file",
         [](const std::string& good, uint64_t) {
             ProgramBinary b;
             EXPECT_EQ(ParseProgramCacheFile(good, gl::ProgramCacheEntryFor(kVs, kFs).key, b), "");
             // The binary is intact, but it is filed under a key that isn't this program's.
             return FormatProgramCacheFile(12345, b);
         }},
        {"whole, but nothing the driver made",
         [](const std::string&, uint64_t key) {
             // Carries the right key, so it is left to the driver to turn the bytes down.
             return FormatProgramCacheFile(key, {GL_NONE + 1, std::string(4096, '\x5a')});
         }},
        {"the driver's bytes changed, checksum made to match",
         [](const std::string& good, uint64_t key) {
             ProgramBinary b;
             EXPECT_EQ(ParseProgramCacheFile(good, key, b), "");
             // Inverts bytes 0, 7, 14 and so on; inverting every bit guarantees that each one
             // differs from before.
             for (size_t i = 0; i < b.bytes.size(); i += 7) b.bytes[i] = static_cast<char>(~b.bytes[i]);
             return FormatProgramCacheFile(key, b);
         }},
    };
    ASSERT_EQ(Draw().g, 1.0f);
    std::string good;
    {
        std::ifstream in(File(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(good.empty());
    const uint64_t key = gl::ProgramCacheEntryFor(kVs, kFs).key;
    for (const BadFile& c : cases) {
        // The temporary stream is flushed and closed at the end of this statement, so Draw meets
        // the complete bad file.
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << c.make(good, key);
        const gl::ProgramCacheCounts before = gl::ProgramCacheCountsSoFar();
        EXPECT_EQ(Draw().g, 1.0f) << c.name;
        const gl::ProgramCacheCounts after = gl::ProgramCacheCountsSoFar();
        EXPECT_EQ(after.refused, before.refused + 1) << c.name;
        EXPECT_EQ(after.loaded, before.loaded) << c.name;
        EXPECT_EQ(after.stored, before.stored + 1) << c.name << ": written again";
        ProgramBinary again;
        std::ifstream in(File(), std::ios::binary);
        // Reads the replacement back under the same key, since the counter alone would not show
        // that the file is usable.
        EXPECT_EQ(ParseProgramCacheFile(std::string(std::istreambuf_iterator<char>(in), {}), key, again), "")
            << c.name;
    }
}

TEST_F(ProgramCacheTest, OffWithoutAFolderAndOnAFolderThatCannotBeMade) {
    gl::SetProgramCacheFolder("");
    const gl::ProgramCacheCounts before = gl::ProgramCacheCountsSoFar();
    EXPECT_EQ(Draw().g, 1.0f);
    EXPECT_TRUE(File().empty());
    // A file where the folder should be: nothing can be written, the program is built all the same.
    std::ofstream(_dir + "/blocked") << "x";
    // The parent of this path is a regular file, so the directory can't be created.
    gl::SetProgramCacheFolder(_dir + "/blocked/gl-programs");
    EXPECT_EQ(Draw().g, 1.0f);
    const gl::ProgramCacheCounts after = gl::ProgramCacheCountsSoFar();
    EXPECT_EQ(after.stored, before.stored);
    EXPECT_EQ(after.loaded, before.loaded);
}

}  // namespace
