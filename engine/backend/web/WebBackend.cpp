#include "engine/backend/web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Frame.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/gl/Canvas2DPass.h"
#include "engine/render/gl/GlResources.h"

// clang-format off
// The canvas's box in CSS pixels (left, top, width, height) and the safe-area insets inside it
// (top, right, bottom, left): the page's #safe-area probe is padded by env(safe-area-inset-*).
EM_JS(void, snout_canvas_box, (const char* selector, double* box, double* insets), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 0, height: 0, right: 0, bottom: 0 };
    HEAPF64[(box >> 3) + 0] = r.left;
    HEAPF64[(box >> 3) + 1] = r.top;
    HEAPF64[(box >> 3) + 2] = r.width;
    HEAPF64[(box >> 3) + 3] = r.height;
    const probe = document.getElementById('safe-area');
    let t = 0, rt = 0, b = 0, l = 0;
    if (probe) {
        const s = getComputedStyle(probe);
        t = parseFloat(s.paddingTop) || 0;
        rt = parseFloat(s.paddingRight) || 0;
        b = parseFloat(s.paddingBottom) || 0;
        l = parseFloat(s.paddingLeft) || 0;
    }
    // An inset counts only where it reaches into the canvas (a centred frame may clear it).
    HEAPF64[(insets >> 3) + 0] = Math.max(0, t - r.top);
    HEAPF64[(insets >> 3) + 1] = Math.max(0, rt - (innerWidth - r.right));
    HEAPF64[(insets >> 3) + 2] = Math.max(0, b - (innerHeight - r.bottom));
    HEAPF64[(insets >> 3) + 3] = Math.max(0, l - r.left);
});

EM_JS(void, snout_vibrate, (int ms), {
    if (typeof navigator.vibrate === 'function') navigator.vibrate(ms);
});

// A new tab that cannot reach back into the game's page; null when a pop-up blocker refused it.
EM_JS(int, snout_open_url, (const char* url), {
    const tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});

// The page keeps every AudioContext it made (the audio library's too) and suspends them here.
EM_JS(void, snout_audio_suspend, (int suspend), {
    if (Module.snoutSetAudioSuspended) Module.snoutSetAudioSuspended(!!suspend);
});

// Tells the page (and a test driving it) that a frame was presented.
EM_JS(void, snout_frame_presented, (int frame), {
    Module.snoutFrames = frame;
    if (frame === 1) {
        Module.snoutFirstFrameAt = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame();
    }
});

// A text field took or gave up the keyboard: the page focuses or blurs its off-screen input, which
// is what brings up a phone's keyboard.
EM_JS(void, snout_text_input, (int active), {
    if (Module.snoutTextInput) Module.snoutTextInput(!!active);
});

EM_JS(void, snout_browser_language, (char* out, int size), {
    stringToUTF8(navigator.language || "", out, size);
});
// clang-format on

namespace engine {
namespace {

constexpr float kMaxFrameDelta = 0.1f;  // seconds; a stall must not make the game jump
constexpr float kCssDpi = 96.0f;        // a CSS pixel is 1/96 inch

bool MapKey(const char* code, Key& key) {
    struct Entry {
        const char* code;
        Key key;
    };
    static constexpr Entry kKeys[] = {
        {"KeyW", Key::W},
        {"KeyA", Key::A},
        {"KeyS", Key::S},
        {"KeyD", Key::D},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"Escape", Key::Escape},
        {"Space", Key::Space},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Backspace", Key::Backspace},
    };
    for (const Entry& e : kKeys)
        if (std::strcmp(code, e.code) == 0) {
            key = e.key;
            return true;
        }
    return false;
}

class WebRun {
public:
    // The page's one context lives as long as the page; after a loss the fallback, like every GL
    // owner, makes its objects again (gl::ContextRestored).
    WebRun(World& world, WebOptions options)
        : _world(world),
          _options(std::move(options)),
          _fallback(&world),
          _frame({.fallback = &_fallback, .bindScreen = BindScreen}) {}

    bool Open();
    void Start() { _started = true; }

private:
    static EM_BOOL OnFrame(double time, void* self) { return static_cast<WebRun*>(self)->Tick(time); }
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnContextLost(int type, const void* reserved, void* self);
    static EM_BOOL OnContextRestored(int type, const void* reserved, void* self);

    EM_BOOL Tick(double time);
    void Measure();
    void SetPointerFromCss(bool down, double x, double y);

    World& _world;
    WebOptions _options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    bool _started = false;
    double _lastTime = -1;
    FrameTicks _ticks;
    int _frames = 0;
    double _box[4] = {};     // canvas left, top, width, height in CSS pixels
    double _insets[4] = {};  // top, right, bottom, left in CSS pixels
    float _ratio = 1;        // drawable pixels per CSS pixel
    int _drawW = 0, _drawH = 0;
    bool _mouseDown = false;
    bool _fingerDown = false;
    int _finger = 0;
    Canvas2DPass _fallback;  // the top-down view when the scene registers no pass, as on desktop
    Frame _frame;
    bool _textInput = false;  // what the page was last told about the keyboard
};

bool WebRun::Open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;  // as on desktop; fill rate is short on phones
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const char* canvas = _options.canvas.c_str();
    _context = emscripten_webgl_create_context(canvas, &attrs);
    if (_context <= 0 || emscripten_webgl_make_context_current(_context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log("Window: no WebGL2 context");
        return false;
    }

    Device::SetPlatform(Platform::Web);
    Device::SetVibrateHook([](int ms) { snout_vibrate(ms); });
    Device::SetOpenUrlHook([](const std::string& url) { return snout_open_url(url.c_str()) != 0; });
    char locale[64] = {};
    snout_browser_language(locale, sizeof locale);
    if (std::string code = Device::LanguageFromLocale(locale); !code.empty()) Device::SetLanguage(code);

    // Touch handlers return true so the browser neither scrolls nor makes mouse events of them.
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    // A drag that leaves the canvas still ends where the button is released.
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_TRUE, OnContextRestored);

    Measure();
    emscripten_request_animation_frame_loop(OnFrame, this);
    return true;
}

// Sizes the drawable to the canvas's CSS box at the capped pixel ratio and reads the safe area.
void WebRun::Measure() {
    snout_canvas_box(_options.canvas.c_str(), _box, _insets);
    _ratio = std::clamp(static_cast<float>(emscripten_get_device_pixel_ratio()), 1.0f,
                        std::max(1.0f, _options.maxPixelRatio));
    int w = std::max(1, static_cast<int>(_box[2] * _ratio + 0.5));
    int h = std::max(1, static_cast<int>(_box[3] * _ratio + 0.5));
    if (w != _drawW || h != _drawH) {
        _drawW = w;
        _drawH = h;
        emscripten_set_canvas_element_size(_options.canvas.c_str(), w, h);
        Device::SetScreenSize(w, h);
        Device::SetDpi(kCssDpi * _ratio);
    }
    float top = static_cast<float>(_insets[0]) * _ratio, right = static_cast<float>(_insets[1]) * _ratio;
    float bottom = static_cast<float>(_insets[2]) * _ratio, left = static_cast<float>(_insets[3]) * _ratio;
    if (top + right + bottom + left <= 0) {
        Device::ClearSafeArea();
    } else {
        ScreenRect area{left, bottom, std::max(0.0f, _drawW - left - right),
                        std::max(0.0f, _drawH - top - bottom)};
        if (!(Device::SafeArea() == area)) Device::SetSafeArea(area);
    }
}

// CSS pixels from the canvas's top-left corner to drawable pixels with y up.
void WebRun::SetPointerFromCss(bool down, double x, double y) {
    Input::SetPointer(down, {static_cast<float>(x) * _ratio, _drawH - static_cast<float>(y) * _ratio});
}

EM_BOOL WebRun::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& run = *static_cast<WebRun*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        // The first finger down is the primary pointer until it lifts; others are ignored.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !run._fingerDown && !run._mouseDown) {
            run._fingerDown = true;
            run._finger = static_cast<int>(t.identifier);
        } else if (!run._fingerDown || t.identifier != run._finger) {
            continue;
        }
        bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHMOVE;
        run.SetPointerFromCss(down, t.targetX, t.targetY);
        if (!down) run._fingerDown = false;
    }
    return EM_TRUE;
}

EM_BOOL WebRun::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& run = *static_cast<WebRun*>(self);
    if (run._fingerDown) return EM_FALSE;
    double x = e->clientX - run._box[0], y = e->clientY - run._box[1];
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) return EM_FALSE;
            run._mouseDown = true;
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || !run._mouseDown) return EM_FALSE;
            run._mouseDown = false;
            break;
        default:
            break;
    }
    run.SetPointerFromCss(run._mouseDown, x, y);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebRun::OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    // While a text field is edited, a key that names one character types it ("a", "é", "ß").
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && Input::TextInputActive() && !e->ctrlKey && !e->metaKey) {
        const auto lead = static_cast<unsigned char>(e->key[0]);
        const size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        if (lead >= 0x20 && std::strlen(e->key) == len) {
            Input::AddText(e->key);
            return EM_TRUE;
        }
    }
    Key key;
    if (!MapKey(e->code, key)) return EM_FALSE;
    Input::SetKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

EM_BOOL WebRun::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& run = *static_cast<WebRun*>(self);
    bool hidden = e->hidden != 0;
    // A phone pauses a backgrounded app: so does a hidden tab. The lifted finger is never seen.
    run._world.SetPaused(hidden);
    snout_audio_suspend(hidden ? 1 : 0);
    if (hidden) {
        run._fingerDown = run._mouseDown = false;
        Input::SetPointer(false, Input::PointerPosition());
    }
    run._lastTime = -1;  // time spent hidden does not count
    return EM_FALSE;
}

// A phone drops the context under memory pressure or on a GPU reset. True prevents the browser's
// default, which is never to give it back. The game plays on undrawn meanwhile.
EM_BOOL WebRun::OnContextLost(int, const void*, void*) {
    gl::ContextLost();
    return EM_TRUE;
}

// The same context object, empty: every GL object is made again from the engine's own copies.
EM_BOOL WebRun::OnContextRestored(int, const void*, void* self) {
    auto& run = *static_cast<WebRun*>(self);
    emscripten_webgl_make_context_current(run._context);
    gl::ContextRestored();
    return EM_TRUE;
}

EM_BOOL WebRun::Tick(double time) {
    if (_world.Paused()) {
        _lastTime = -1;
        return EM_TRUE;
    }
    Measure();
    float dt = 0;
    if (_started && _lastTime >= 0)
        dt = _ticks.Next(std::min(kMaxFrameDelta, static_cast<float>((time - _lastTime) / 1000.0)));
    _lastTime = _started ? time : -1;
    double t0 = emscripten_get_now();
    if (!Frame::Step(_world, dt)) return EM_TRUE;  // the canvas keeps the last frame
    double t1 = emscripten_get_now();
    if (!gl::ContextIsLost()) _frame.Render(_world, _drawW, _drawH);
    double t2 = emscripten_get_now();
    if (_options.onFrameTimed && _started) _options.onFrameTimed(t1 - t0, t2 - t1);
    snout_frame_presented(++_frames);
    if (Input::TextInputActive() != _textInput) {
        _textInput = Input::TextInputActive();
        snout_text_input(_textInput ? 1 : 0);
    }
    return EM_TRUE;
}

WebRun* g_run = nullptr;

}  // namespace

bool RunWeb(World& world, const WebOptions& options) {
    static WebRun run(world, options);  // lives as long as the page
    g_run = &run;
    return run.Open();
}

void StartWeb() {
    if (g_run) g_run->Start();
}

}  // namespace engine

// The page's input reports what a phone's keyboard or an IME typed (keys that name one character
// come through the key events instead, and never reach the input): committed text, the composition
// being formed, a deletion, and the end of the edit (Enter, or the keyboard closed).
extern "C" {
EMSCRIPTEN_KEEPALIVE void snout_web_text(const char* p_utf8) {
    if (engine::Input::TextInputActive()) engine::Input::AddText(p_utf8);
}
EMSCRIPTEN_KEEPALIVE void snout_web_composition(const char* p_utf8) {
    if (engine::Input::TextInputActive()) engine::Input::SetComposition(p_utf8);
}
EMSCRIPTEN_KEEPALIVE void snout_web_text_key(int p_enter) {
    if (!engine::Input::TextInputActive()) return;
    const engine::Key key = p_enter ? engine::Key::Enter : engine::Key::Backspace;
    engine::Input::SetKey(key, true);
    engine::Input::SetKey(key, false);
}
}
