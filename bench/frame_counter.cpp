// Counts a program's presented frames from outside it: loaded with LD_PRELOAD into any program that
// presents through SDL2 (the game, bench_floor), it wraps SDL_GL_SwapWindow, so the program
// measured is the one that ships, unchanged. scripts/paced-cpu and bench/frame read what it writes.
//
// SNOUT_FRAME_COUNTER=FILE: after every swap it writes a FrameRecord into FILE (a shared mapping
// of it, so a reader sees each frame as it happens): the frames so far, the process's CPU time
// (every thread: the driver's rasteriser threads are in it) and the steady clock, all taken at the
// same swap; firstFrameNs is the steady clock once the first frame has been swapped and rasterised
// (glFinish). seq is odd while a record is being written: a reader takes two equal reads with an
// even seq. With SNOUT_FRAME_COUNTER_EXIT=1 the program ends (_exit) right after its first frame.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

struct SDL_Window;

namespace {

struct FrameRecord {
    uint64_t seq;
    uint64_t frames;
    uint64_t cpuNs;
    uint64_t steadyNs;
    uint64_t firstFrameNs;
};

uint64_t ClockNs(clockid_t p_clock) {
    timespec ts{};
    clock_gettime(p_clock, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(ts.tv_nsec);
}

FrameRecord* OpenRecord() {
    const char* path = std::getenv("SNOUT_FRAME_COUNTER");
    if (!path || !*path) return nullptr;
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return nullptr;
    void* map = nullptr;
    if (ftruncate(fd, sizeof(FrameRecord)) == 0)
        map = mmap(nullptr, sizeof(FrameRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return map == MAP_FAILED ? nullptr : static_cast<FrameRecord*>(map);
}

FrameRecord* g_record = OpenRecord();
const bool g_exitAfterFirst = [] {
    const char* v = std::getenv("SNOUT_FRAME_COUNTER_EXIT");
    return v && v[0] == '1';
}();

void Publish(uint64_t p_firstFrameNs) {
    FrameRecord& r = *g_record;
    r.seq += 1;
    std::atomic_thread_fence(std::memory_order_release);
    r.frames += 1;
    r.cpuNs = ClockNs(CLOCK_PROCESS_CPUTIME_ID);
    r.steadyNs = ClockNs(CLOCK_MONOTONIC);
    if (p_firstFrameNs) r.firstFrameNs = p_firstFrameNs;
    std::atomic_thread_fence(std::memory_order_release);
    r.seq += 1;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* p_window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) real(p_window);
    if (!g_record) return;
    uint64_t first = 0;
    if (g_record->frames == 0) {
        using Finish = void (*)();
        if (auto finish = reinterpret_cast<Finish>(dlsym(RTLD_DEFAULT, "glFinish"))) finish();
        first = ClockNs(CLOCK_MONOTONIC);
    }
    Publish(first);
    if (first && g_exitAfterFirst) _exit(0);
}
