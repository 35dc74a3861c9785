// The floor: the least any program pays on this driver to put frames on the screen at the game's
// pace. An SDL2 window with a GL ES 3 context, two depth-tested triangles, paced as the desktop
// backend paces the game (absolute deadlines, SDL_Delay for the rest of the frame, vsync off) with
// at most two frames in flight behind fences, as the backend keeps them. It uses none of the
// engine, so what the game costs beyond it is the game's own.
//
//   bench_floor [W H [FPS [SECONDS]]]   (default 540 960 60 0; 0 runs until quit)
//
// It prints "<frames> frames in <seconds> s" when it ends. Its frames and CPU are counted from
// outside, as the game's are (bench/frame_counter.cpp), so both are measured the same way.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFramesInFlight = 2;
constexpr GLuint64 kFenceTimeoutNs = 1'000'000'000;

GLuint Shader(GLenum p_type, const char* p_body) {
    const char* parts[] = {"#version 300 es\nprecision mediump float;\n", p_body};
    GLuint s = glCreateShader(p_type);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    return s;
}

GLuint Program() {
    GLuint p = glCreateProgram();
    glAttachShader(p, Shader(GL_VERTEX_SHADER,
                             "layout(location=0) in vec3 p; layout(location=1) in vec3 c; out vec3 v;"
                             "void main(){ v=c; gl_Position=vec4(p,1.0); }"));
    glAttachShader(p, Shader(GL_FRAGMENT_SHADER, "in vec3 v; out vec4 o; void main(){ o=vec4(v,1.0); }"));
    glLinkProgram(p);
    return p;
}

// The near triangle first, the far one after: the depth test hides most of the second.
void Triangles() {
    static const float kVertices[] = {-0.8f, -0.8f, 0,    1, 0, 0, 0.8f,  -0.8f, 0,    0, 1, 0,
                                      0,     0.8f,  0,    0, 0, 1, -0.9f, 0.6f,  0.5f, 1, 1, 0,
                                      0.9f,  0.6f,  0.5f, 1, 1, 0, 0,     -0.9f, 0.5f, 1, 1, 0};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof kVertices, kVertices, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(1);
}

}  // namespace

int main(int argc, char** argv) {
    const int arg = 1;
    const int w = arg < argc ? std::atoi(argv[arg]) : 540;
    const int h = arg + 1 < argc ? std::atoi(argv[arg + 1]) : 960;
    const int fps = arg + 2 < argc ? std::atoi(argv[arg + 2]) : 60;
    const double seconds = arg + 3 < argc ? std::atof(argv[arg + 3]) : 0;
    if (w < 1 || h < 1 || fps < 1) {
        std::fprintf(stderr, "usage: bench_floor [W H [FPS [SECONDS]]]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 3;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window || !SDL_GL_CreateContext(window)) return 3;
    SDL_GL_SetSwapInterval(0);
    glUseProgram(Program());
    Triangles();
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.1f, 0.2f, 1);

    GLsync inFlight[kFramesInFlight] = {};
    int nextFence = 0;
    const uint64_t freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    const uint64_t frameTicks = freq / static_cast<uint64_t>(fps);
    uint64_t nextFrame = start;
    long frames = 0;
    for (bool running = true; running;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        GLsync& slot = inFlight[nextFence];
        if (slot) {
            glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeoutNs);
            glDeleteSync(slot);
        }
        slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        nextFence = (nextFence + 1) % kFramesInFlight;
        ++frames;
        const uint64_t now = SDL_GetPerformanceCounter();
        if (seconds > 0 && static_cast<double>(now - start) > seconds * static_cast<double>(freq)) break;
        nextFrame += frameTicks;
        if (now > nextFrame + frameTicks) nextFrame = now;
        if (now < nextFrame) SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / freq));
    }
    std::printf("%ld frames in %.2f s\n", frames,
                static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq));
    return 0;
}
