#include "engine/backend/sdl/DesktopBackend.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Frame.h"
#include "engine/backend/sdl/GlContext.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/gl/Canvas2DPass.h"
#include "engine/render/gl/GlResources.h"

namespace engine {
namespace {

uint64_t g_glGeneration = 0;

constexpr float kScreenshotDelta = 1.0f / 60.0f;
constexpr int kFramesInFlight = 2;
constexpr GLuint64 kFenceTimeoutNs = 1'000'000'000;  // a lost fence must not hang the game

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool MapKey(SDL_Scancode code, Key& key) {
    struct Entry {
        SDL_Scancode code;
        Key key;
    };
    static constexpr Entry kKeys[] = {
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    };
    for (const Entry& e : kKeys)
        if (e.code == code) {
            key = e.key;
            return true;
        }
    return false;
}

bool MapButton(Uint8 code, GamepadButton& button) {
    struct Entry {
        SDL_GameControllerButton code;
        GamepadButton button;
    };
    static constexpr Entry kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
        {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
    };
    for (const Entry& e : kButtons)
        if (e.code == code) {
            button = e.button;
            return true;
        }
    return false;
}

// Keeps every library loaded so far (the GL driver SDL pulled in) loaded for good. Closing the
// window would otherwise unload the driver each time: the next window pays to load it again, and
// the allocations the driver keeps for the process turn into leak reports that name no module.
void PinLoadedLibraries() {
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// Owns SDL, the window and the context for one run; tears them down in reverse on every path.
class DesktopRun {
public:
    DesktopRun(World& world, const DesktopOptions& options)
        : _world(world),
          _options(options),
          _fallback(&world, &GlContextGeneration),
          _frame({.fallback = &_fallback, .bindScreen = BindScreen}) {}
    ~DesktopRun() {
        if (_context) {
            for (GLsync& f : _inFlight)
                if (f) glDeleteSync(f);
            _fallback.ReleaseGL();
            SDL_GL_DeleteContext(_context);
        }
        if (_controller) CloseController();
        if (_window) SDL_DestroyWindow(_window);
        if (_sdl) SDL_Quit();
    }

    int Run();

private:
    bool Open();
    void UpdateDrawableSize();
    void HandleEvent(const SDL_Event& e);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandlePointerEvent(const SDL_Event& e);
    void HandleControllerEvent(const SDL_Event& e);
    void SetBackground(bool background);
    void SetPointerFromWindow(bool down, int x, int y);
    void OpenFirstController();
    void CloseController();
    void Present();
    void Pace();

    World& _world;
    const DesktopOptions& _options;
    bool _sdl = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    SDL_GameController* _controller = nullptr;
    SDL_JoystickID _controllerId = -1;
    bool _running = true;
    bool _screenshot = false;
    bool _mouseDown = false;
    SDL_FingerID _finger = 0;
    bool _fingerDown = false;
    uint64_t _nextFrame = 0;  // performance-counter ticks
    FrameTicks _ticks;
    int _drawW = 0, _drawH = 0;
    int _winW = 0, _winH = 0;
    Canvas2DPass _fallback;
    Frame _frame;
    std::vector<unsigned char> _pixels;
    // One fence per presented frame, oldest first: at most kFramesInFlight frames wait for the
    // rasteriser at once.
    GLsync _inFlight[kFramesInFlight] = {};
    int _nextFence = 0;
};

bool DesktopRun::Open() {
    // Touch and mouse stay apart: the backend merges them into one pointer itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Log(std::string("Window: no video driver (") + SDL_GetError() + ")");
        return false;
    }
    _sdl = true;
    // A missing controller subsystem only means no gamepad.
    if (!_screenshot) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(1, _options.width), h = std::max(1, _options.height);
    _window =
        SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) {
        Log(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        Log(std::string("Window: no OpenGL ES 3 context (") + SDL_GetError() + ")");
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        Log(std::string("Window: no OpenGL ES 3 context (got ") + (version ? version : "nothing") + ")");
        return false;
    }
    ++g_glGeneration;
    PinLoadedLibraries();
    SDL_GL_SetSwapInterval(0);  // we pace ourselves
    // SDL starts with text input on; the game asks for it only while a text field is edited.
    SDL_StopTextInput();

    Device::SetPlatform(Platform::Desktop);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &ddpi, nullptr, nullptr) == 0)
        Device::SetDpi(ddpi);
    UpdateDrawableSize();
    OpenFirstController();
    return true;
}

void DesktopRun::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(_window, &_drawW, &_drawH);
    SDL_GetWindowSize(_window, &_winW, &_winH);
    if (Device::ScreenWidth() != _drawW || Device::ScreenHeight() != _drawH)
        Device::SetScreenSize(_drawW, _drawH);
}

// Window coordinates (origin top-left, screen units) to drawable pixels with y up.
void DesktopRun::SetPointerFromWindow(bool down, int x, int y) {
    float sx = _winW > 0 ? static_cast<float>(_drawW) / _winW : 1.0f;
    float sy = _winH > 0 ? static_cast<float>(_drawH) / _winH : 1.0f;
    Input::SetPointer(down, {x * sx, _drawH - y * sy});
}

void DesktopRun::OpenFirstController() {
    if (_controller || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if ((_controller = SDL_GameControllerOpen(i))) {
            _controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controller));
            Input::SetGamepadConnected(true);
            // The pad's rumble stands in for a phone's motor while it is connected.
            if (SDL_GameControllerHasRumble(_controller)) {
                SDL_GameController* pad = _controller;
                Device::SetVibrateHook([pad](int ms) {
                    SDL_GameControllerRumble(pad, 0x5000, 0xB000, static_cast<Uint32>(std::max(ms, 0)));
                });
            }
            return;
        }
    }
}

void DesktopRun::CloseController() {
    Device::SetVibrateHook({});
    SDL_GameControllerClose(_controller);
    _controller = nullptr;
    _controllerId = -1;
    Input::SetGamepadConnected(false);
}

void DesktopRun::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            _running = false;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            SetBackground(e.type == SDL_APP_WILLENTERBACKGROUND);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandlePointerEvent(e);
            break;
        case SDL_TEXTINPUT:
            Input::AddText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            Input::SetComposition(e.edit.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            if (MapKey(e.key.keysym.scancode, key)) Input::SetKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            HandleControllerEvent(e);
            break;
        default:
            break;
    }
}

void DesktopRun::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _running = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawableSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetBackground(e.event == SDL_WINDOWEVENT_FOCUS_LOST);
            break;
        default:
            break;
    }
}

// A scripted or screenshot run keeps going whatever the window's focus does.
void DesktopRun::SetBackground(bool background) {
    if (!_screenshot) _world.SetPaused(background);
}

void DesktopRun::HandlePointerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _fingerDown)
                return;
            _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            SetPointerFromWindow(_mouseDown, e.button.x, e.button.y);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || _fingerDown) return;
            SetPointerFromWindow(_mouseDown, e.motion.x, e.motion.y);
            return;
        default:
            break;
    }
    // The first finger down is the primary pointer until it lifts; others are ignored.
    if (e.type == SDL_FINGERDOWN && !_fingerDown && !_mouseDown) {
        _fingerDown = true;
        _finger = e.tfinger.fingerId;
    } else if (!_fingerDown || e.tfinger.fingerId != _finger) {
        return;
    }
    bool down = e.type != SDL_FINGERUP;
    Input::SetPointer(down, {e.tfinger.x * _drawW, (1.0f - e.tfinger.y) * _drawH});
    if (!down) _fingerDown = false;
}

void DesktopRun::HandleControllerEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        OpenFirstController();
        return;
    }
    // SDL's controller events all begin with the same fields, so `cdevice.which` names the device
    // of each of them.
    if (!_controller || e.cdevice.which != _controllerId) return;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController();
            OpenFirstController();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton button;
            if (MapButton(e.cbutton.button, button))
                Input::SetGamepadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            float x = SDL_GameControllerGetAxis(_controller, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
            float y = SDL_GameControllerGetAxis(_controller, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
            Input::SetGamepadStick(
                {std::clamp(x, -1.0f, 1.0f), -std::clamp(y, -1.0f, 1.0f)});  // SDL's y is down
            break;
        }
        default:
            break;
    }
}

// A driver that rasterises later than it is fed (a software rasteriser, a phone's tiler) queues
// every submitted frame with its command buffers and copies of the streamed vertex data: unpaced,
// or paced while the rasteriser lags, that queue grows without a bound. Before the frame that
// would be the (kFramesInFlight + 1)th in flight, wait for the oldest one to finish.
void DesktopRun::Present() {
    SDL_GL_SwapWindow(_window);
    GLsync& slot = _inFlight[_nextFence];
    if (slot) {
        glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeoutNs);
        glDeleteSync(slot);
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    _nextFence = (_nextFence + 1) % kFramesInFlight;
}

// Frames are due on absolute deadlines, so sleeping in whole milliseconds still averages out to
// the exact target rate; a frame that ran late restarts the schedule instead of rushing to catch up.
void DesktopRun::Pace() {
    int fps = _world.Time().targetFrameRate;
    uint64_t now = SDL_GetPerformanceCounter();
    if (fps <= 0) {
        _nextFrame = now;
        return;
    }
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t frameTicks = freq / static_cast<uint64_t>(fps);
    _nextFrame += frameTicks;
    if (now > _nextFrame + frameTicks) _nextFrame = now;
    if (now < _nextFrame) SDL_Delay(static_cast<Uint32>((_nextFrame - now) * 1000 / freq));
}

int DesktopRun::Run() {
    _screenshot = !_options.screenshotPath.empty() || _options.fixedStep;
    if (!Open()) return kDesktopNoWindow;
    int framesLeft = !_options.screenshotPath.empty() ? std::max(1, _options.screenshotFrames) : -1;
    int frame = 0;
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    _nextFrame = last;
    SDL_Event e;
    while (_running) {
        bool wasPaused = _world.Paused();
        if (wasPaused && !_screenshot) {
            // A paused app idles on its events instead of spinning.
            if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
        }
        // The keyboard or IME shows while a text field is edited.
        if (Input::TextInputActive() != (SDL_IsTextInputActive() == SDL_TRUE))
            Input::TextInputActive() ? SDL_StartTextInput() : SDL_StopTextInput();
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (!_running) break;
        UpdateDrawableSize();

        float dt = kScreenshotDelta;
        if (!_screenshot) {
            uint64_t now = SDL_GetPerformanceCounter();
            dt = std::min(kMaxFrameDelta, static_cast<float>(now - last) / static_cast<float>(freq));
            last = now;
            if (wasPaused && !_world.Paused()) dt = 0;  // time spent paused does not count
            dt = _ticks.Next(dt);
        }
        ++frame;
        if (_options.beforeFrame && !_options.beforeFrame(frame)) break;
        if (!Frame::Step(_world, dt)) continue;
        if (_options.renderFrame && !_options.renderFrame(frame)) continue;
        _frame.Render(_world, _drawW, _drawH);
        if (_options.captureFrame) {
            std::string path = _options.captureFrame(frame);
            if (!path.empty()) {
                ReadFramebuffer(_drawW, _drawH, _pixels);
                if (!WritePng(path, _drawW, _drawH, _pixels)) {
                    Log("Window: cannot write screenshot " + path);
                    return kDesktopScreenshotFailed;
                }
            }
        }

        if (framesLeft > 0 && --framesLeft == 0) {
            ReadFramebuffer(_drawW, _drawH, _pixels);
            Present();
            if (!WritePng(_options.screenshotPath, _drawW, _drawH, _pixels)) {
                Log("Window: cannot write screenshot " + _options.screenshotPath);
                return kDesktopScreenshotFailed;
            }
            return kDesktopOk;
        }
        Present();
        if (!_screenshot) Pace();
    }
    return kDesktopOk;
}

}  // namespace

uint64_t GlContextGeneration() {
    return g_glGeneration;
}

int RunDesktop(World& world, const DesktopOptions& options) {
    DesktopRun run(world, options);
    return run.Run();
}

bool DisplayAvailable() {
    return EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

}  // namespace engine
