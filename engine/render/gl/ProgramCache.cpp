/*
 * Gives GlResources::BuildProgram a disk cache of linked GL programs. One entry, worked out from
 * the current driver and the shader sources, is passed first to the load and, when that yields 0
 * and the source build links, to the store. An entry with an empty path makes both return at once,
 * so a disabled cache needs no separate check by the caller. The folder and the counts are plain
 * process-wide state without a lock.
 */
#include "engine/render/gl/ProgramCache.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/ProgramCacheFile.h"
#include "engine/render/gl/GlResources.h"

namespace engine::gl {
namespace {

std::string g_folder;
ProgramCacheCounts g_counts;

}  // namespace

void SetProgramCacheFolder(std::string folder) {
    g_folder = std::move(folder);
}

const std::string& ProgramCacheFolder() {
    return g_folder;
}

ProgramCacheCounts ProgramCacheCountsSoFar() {
    return g_counts;
}

#ifdef __EMSCRIPTEN__
ProgramCacheEntry ProgramCacheEntryFor(const char*, const char*) {
    return {};
}
GLuint LoadCachedProgram(const char*, const ProgramCacheEntry&) {
    return 0;
}
bool StoreProgram(const char*, GLuint, const ProgramCacheEntry&) {
    return false;
}
#else
namespace {

// glGetString may return null, which a string_view must not be built from, so null becomes an
// empty string.
std::string_view GlString(GLenum p_name) {
    const char* s = reinterpret_cast<const char*>(glGetString(p_name));
    return s ? s : "";
}

// The whole file, or false when it is missing or longer than any program binary can be.
bool ReadSmallFile(const std::string& p_path, std::string& p_out) {
    struct stat st {};
    if (stat(p_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<uint64_t>(st.st_size) > kMaxProgramBinaryBytes + kProgramCacheHeaderBytes) {
        p_out.clear();  // read as nothing: refused like any other bad file
        return true;
    }
    std::ifstream in(p_path, std::ios::binary);
    if (!in) return false;
    p_out.assign(static_cast<size_t>(st.st_size), '\0');
    in.read(p_out.data(), static_cast<std::streamsize>(p_out.size()));
    // A read that came up short leaves only the bytes received, and ParseProgramCacheFile judges
    // those.
    p_out.resize(static_cast<size_t>(in.gcount()));
    return true;
}

// Deleting the file lets the StoreProgram call that follows a source build put a fresh one in its
// place.
void Refuse(const char* p_name, const std::string& p_path, const std::string& p_why) {
    ++g_counts.refused;
    Log(std::string("Render: program cache ") + p_path + " (" + p_name + "): " + p_why +
        "; compiling from source");
    // With an error code the removal does not throw; a file that cannot be deleted is simply left.
    std::error_code ec;
    std::filesystem::remove(p_path, ec);
}

}  // namespace

ProgramCacheEntry ProgramCacheEntryFor(const char* vertexSource, const char* fragmentSource) {
    if (g_folder.empty()) return {};
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return {};
    const uint64_t key = ProgramCacheKey({GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION),
                                          kShaderPreamble, vertexSource, fragmentSource});
    char name[32];
    // The key is padded to 16 hex digits: 255 gives 00000000000000ff.bin, 20 characters plus the
    // terminator.
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return {key, g_folder + "/" + name};
}

GLuint LoadCachedProgram(const char* name, const ProgramCacheEntry& entry) {
    std::string file;
    if (entry.path.empty() || !ReadSmallFile(entry.path, file)) return 0;  // none yet: a first start
    ProgramBinary binary;
    if (std::string why = ParseProgramCacheFile(file, entry.key, binary); !why.empty()) {
        Refuse(name, entry.path, why);
        return 0;
    }
    // Takes out an error left by earlier GL calls, which the check below would otherwise blame on
    // this file.
    glGetError();
    GLuint p = glCreateProgram();
    glProgramBinary(p, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // glGetError comes first in the condition so that it runs, and clears its flag, even when the
    // link failed.
    if (glGetError() != GL_NO_ERROR || !ok) {
        glDeleteProgram(p);
        Refuse(name, entry.path, "the driver does not take it");
        return 0;
    }
    ++g_counts.loaded;
    return p;
}

bool StoreProgram(const char* name, GLuint program, const ProgramCacheEntry& entry) {
    if (entry.path.empty()) return false;
    const std::string& path = entry.path;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // The same limit on binary size that ReadSmallFile allows for, so an oversized program is not
    // written only to be refused at the next start.
    if (length <= 0 || static_cast<size_t>(length) > kMaxProgramBinaryBytes) return false;
    ProgramBinary binary;
    binary.bytes.resize(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (written <= 0) return false;
    // The driver may write fewer bytes than it announced; the unused tail must not reach the file.
    binary.bytes.resize(static_cast<size_t>(written));
    binary.format = format;
    std::error_code ec;
    // The result goes unchecked because a missing folder makes the write below fail, and that is
    // logged.
    std::filesystem::create_directories(g_folder, ec);
    const std::string temp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string bytes = FormatProgramCacheFile(entry.key, binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a failed write shows in the stream state tested
        // next.
        out.flush();
        if (!out) {
            Log(std::string("Render: cannot write the program cache file ") + temp + " (" + name + ")");
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log(std::string("Render: cannot keep the program cache file ") + path + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    ++g_counts.stored;
    return true;
}
#endif

}  // namespace engine::gl
