// Linked programs kept between runs where the driver can hand them out (GL_OES_get_program_binary
// on GL ES 3: glGetProgramBinary / glProgramBinary): GlResources::BuildProgram links a program from
// its file in the cache folder when there is one that reads and links, and otherwise compiles
// from source and writes the file for the next start. One file per program, named by its key: a
// hash of the driver (vendor, renderer, version) and of both sources with the preamble, so a
// driver update or a changed shader simply misses. Files are written whole (a temporary file,
// then a rename). A file that does not read, or that the driver refuses, is logged once
// ("Render: ..."), deleted and made again; it never stops a program from being built.
//
// Off until a backend names a folder; never on in the browser (WebGL has no program binaries).
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

namespace engine::gl {

// The folder the files go in (made when the first is written); "" turns the cache off.
void SetProgramCacheFolder(std::string folder);
[[nodiscard]] const std::string& ProgramCacheFolder();

// A program's place in the cache: its key and its file. An empty path: not cached (the cache off,
// or the driver without binary formats).
struct ProgramCacheEntry {
    uint64_t key = 0;
    std::string path;
};
// For BuildProgram, under the current context's driver.
[[nodiscard]] ProgramCacheEntry ProgramCacheEntryFor(const char* vertexSource, const char* fragmentSource);
// The program linked from the entry's file, or 0 (the file missing, unreadable or refused).
[[nodiscard]] GLuint LoadCachedProgram(const char* name, const ProgramCacheEntry& entry);
// Writes a linked program's binary to the entry's file; false when it cannot (a write that fails
// logs one line).
bool StoreProgram(const char* name, GLuint program, const ProgramCacheEntry& entry);

// What the cache did in this process, for tests and benchmarks.
struct ProgramCacheCounts {
    int loaded = 0;   // programs linked from a file
    int stored = 0;   // files written
    int refused = 0;  // files that did not read or link, deleted
};
[[nodiscard]] ProgramCacheCounts ProgramCacheCountsSoFar();

}  // namespace engine::gl
