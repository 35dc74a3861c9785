// One offscreen SDL window with a GL ES 3 context for the whole test binary, and pixel read-back.
#pragma once

#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace gltest {

inline constexpr int kWidth = 160, kHeight = 240;

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (s_window) return;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // fragment counting
        s_window = SDL_CreateWindow("gl tests", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (s_window) s_context = SDL_GL_CreateContext(s_window);
        if (s_context) SDL_GL_MakeCurrent(s_window, s_context);
    }
    void SetUp() override {
        if (!s_context) GTEST_SKIP() << "no GL ES 3 context: " << SDL_GetError();
    }
    // Pixel (x, y) of the default framebuffer, y up from the bottom.
    static engine::Color Pixel(int x, int y) {
        uint8_t p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    static std::vector<uint8_t> ReadAll() {
        std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    inline static SDL_Window* s_window = nullptr;
    inline static SDL_GLContext s_context = nullptr;
};

}  // namespace gltest
