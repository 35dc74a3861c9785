// The desktop backend in a real window on SDL's offscreen driver: screenshots show the top-down
// view where Canvas2D says it is, the whole view square stays visible for any window shape, and
// window events reach engine::Input and the World's pause.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ProcessState.h"
#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Shape2D.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using namespace engine;

namespace {

// Runs the desktop backend in small windows and checks the pixels of the PNGs it writes, the
// callbacks its components get and the memory it uses. The usual path is AddShape to fill the
// World, Shoot to run the backend and reload its screenshot, Px to turn a world point into a
// pixel, and Near to compare the colour found there. The fixture owns the World, a temporary
// folder and the list of files to delete from it. Shapes must be added before the run, because
// RunDesktop returns only when the run is over.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kYellow{1, 1, 0, 1};

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Pixel at drawable coordinates with y up (as Canvas2D::WorldToScreen gives them).
    [[nodiscard]] Color At(Vec2 p) const {
        // PNG rows are stored from the top, so y is flipped: in a 480-pixel image, y 470 is row 9
        // and y 10 is row 469. The point must lie inside the image, as nothing clamps it.
        int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        const unsigned char* c = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
    }
};

Image Load(const std::string& path) {
    Image img;
    int n = 0;
    // The last argument asks for three channels whatever the file holds, so At can step by 3 bytes
    // per pixel. When decoding fails, rgb stays empty and At must not be called.
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
    if (data) {
        img.rgb.assign(data, data + static_cast<size_t>(img.w) * img.h * 3);
        stbi_image_free(data);
    }
    return img;
}

::testing::AssertionResult Near(Color got, Color want) {
    // Lets each channel differ by two 8-bit levels but not three, which leaves room for rounding
    // in the blend and the PNG. Alpha is not compared.
    const float tol = 2.5f / 255.0f;
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

// Size is the full extent in world units and yaw is in degrees: a box of size 3 at x = 5 covers
// 3.5 to 6.5. Shapes of equal order are drawn in the order of these calls.
GameObject& AddShape(const char* name, Shape2D::Kind kind, Color color, Vec2 size, Vec3 position,
                     float yaw = 0, int order = 0) {
    auto& o = GameObject::Create(name);
    o.transform().SetPosition(position);
    o.transform().SetRotation(Quat::Yaw(yaw));
    o.AddComponent<Shape2D>(kind, color, size, order);
    return o;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a string literal.
        char name[] = "/tmp/snout_window_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        // rmdir removes only an empty folder, so every file a test writes there must be in the
        // list. Removing one that was never written merely fails.
        for (const std::string& f : files) std::remove(f.c_str());
        rmdir(dir.c_str());
        ResetProcessState();
    }
    // Renders `frames` frames at w x h and loads the PNG back.
    Image Shoot(int w, int h, int frames = 3) {
        DesktopOptions options;
        options.width = w;
        options.height = h;
        // The number of files so far makes the name unique, so several shots in one test do not
        // overwrite each other. The name must be built before the push below.
        options.screenshotPath = dir + "/shot" + std::to_string(files.size()) + ".png";
        options.screenshotFrames = frames;
        files.push_back(options.screenshotPath);
        // EXPECT is used because ASSERT works only in functions that return void; after a failed
        // run the code still goes on to Load.
        EXPECT_EQ(RunDesktop(world, options), kDesktopOk);
        return Load(options.screenshotPath);
    }
    // Uses the view Canvas2D has now, so the view must not change between the shot and this call.
    Vec2 Px(const Image& img, Vec2 worldXZ) const { return Canvas2D::WorldToScreen(worldXZ, img.w, img.h); }

    World world;
    std::string dir;
    std::vector<std::string> files;
};

TEST_F(WindowTest, ScreenshotShowsShapesWhereTheViewPutsThem) {
    AddShape("box", Shape2D::Kind::Box, kRed, {3, 3}, {5, 0, 5});
    AddShape("ball", Shape2D::Kind::Circle, kBlue, {4, 4}, {-5, 0, -5});
    // A long box turned 45 degrees: positive yaw turns +z towards +x, so its local x runs to +x, -z.
    AddShape("plank", Shape2D::Kind::Box, kYellow, {6, 1}, {0, 0, -6}, 45);
    AddShape("hidden", Shape2D::Kind::Box, kBlue, {3, 3}, {5, 0, -5}).SetActive(false);

    Image img = Shoot(270, 480);
    ASSERT_EQ(img.w, 270);
    ASSERT_EQ(img.h, 480);
    const Color ground = Canvas2D::GroundColor(), clear = Canvas2D::ClearColor();

    EXPECT_TRUE(Near(img.At(Px(img, {5, 5})), kRed));
    // This point is 1.2 from the centre on both axes, 1.7 in all: inside a box of half size 1.5
    // but outside a circle of that radius.
    EXPECT_TRUE(Near(img.At(Px(img, {6.2f, 3.8f})), kRed)) << "near the box's corner";
    EXPECT_TRUE(Near(img.At(Px(img, {7, 5})), ground)) << "past the box's edge";
    EXPECT_TRUE(Near(img.At(Px(img, {-5, -5})), kBlue));
    EXPECT_TRUE(Near(img.At(Px(img, {-5, -3.3f})), kBlue)) << "inside the radius";
    // The offset of 1.6 on both axes is 2.26 from the centre, beyond the radius of 2 yet inside a
    // square of half size 2.
    EXPECT_TRUE(Near(img.At(Px(img, {-3.4f, -3.4f})), ground)) << "a circle, not its bounding square";
    // From the centre (0, -6) this is (2, -2), 2.83 along the diagonal and just inside the half
    // length of 3. The next check takes the opposite end.
    EXPECT_TRUE(Near(img.At(Px(img, {2, -8})), kYellow)) << "the plank runs towards +x, -z";
    EXPECT_TRUE(Near(img.At(Px(img, {-2, -4})), kYellow));
    EXPECT_TRUE(Near(img.At(Px(img, {2, -4})), ground)) << "not towards +x, +z";
    EXPECT_TRUE(Near(img.At(Px(img, {5, -5})), ground)) << "inactive objects are not drawn";
    EXPECT_TRUE(Near(img.At(Px(img, {0, 0})), ground));
    // The view square is 270 pixels wide in a 270 x 480 window, which leaves bands of 105 pixels
    // above and below; y 470 and y 10 fall inside them.
    EXPECT_TRUE(Near(img.At({135, 470}), clear)) << "above the square in a portrait window";
    EXPECT_TRUE(Near(img.At({135, 10}), clear)) << "below it";
}

TEST_F(WindowTest, HigherOrderDrawsOnTopThenLaterCreation) {
    // The shape with the higher order is created first, so creation order alone would give blue
    // and the order value has to win.
    AddShape("top", Shape2D::Kind::Box, kRed, {4, 4}, {-4, 0, 0}, 0, 1);
    AddShape("under", Shape2D::Kind::Box, kBlue, {4, 4}, {-4, 0, 0}, 0, 0);
    AddShape("first", Shape2D::Kind::Box, kBlue, {4, 4}, {4, 0, 0});
    AddShape("second", Shape2D::Kind::Box, kYellow, {4, 4}, {4, 0, 0});
    Image img = Shoot(200, 200, 1);
    EXPECT_TRUE(Near(img.At(Px(img, {-4, 0})), kRed));
    EXPECT_TRUE(Near(img.At(Px(img, {4, 0})), kYellow));
}

TEST_F(WindowTest, WholeViewSquareIsVisibleForAnyWindowShape) {
    // Markers just inside the four corners of the view square.
    Canvas2D::SetView({2, 1}, 6);
    // The view reaches 6 units from (2, 1), so x runs from -4 to 8 and z from -5 to 7. Each
    // marker's centre is 0.5 inside two edges and its half size is 0.4, so it fits whole with 0.1
    // to spare.
    const Vec2 corners[] = {{-3.5f, -4.5f}, {7.5f, -4.5f}, {-3.5f, 6.5f}, {7.5f, 6.5f}};
    for (Vec2 c : corners) AddShape("corner", Shape2D::Kind::Box, kRed, {0.8f, 0.8f}, {c.x, 0, c.y});
    struct Case {
        int w, h;
    } cases[] = {{270, 480}, {300, 300}, {480, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // All three runs use the same World and markers, so this also needs RunDesktop to work
        // again after an earlier window has closed.
        Image img = Shoot(c.w, c.h, 1);
        ASSERT_EQ(img.w, c.w);
        ASSERT_EQ(img.h, c.h);
        for (Vec2 corner : corners) EXPECT_TRUE(Near(img.At(Px(img, corner)), kRed));
        EXPECT_TRUE(Near(img.At(Px(img, {2, 1})), Canvas2D::GroundColor()));
    }
}

TEST_F(WindowTest, UnwritableScreenshotFailsWithOneLogLine) {
    log::Capture capture;
    DesktopOptions options;
    options.width = 64;
    options.height = 64;
    // The folder does not exist, so the file cannot be created. The path stays out of the list of
    // files because nothing is written there.
    options.screenshotPath = dir + "/no-such-folder/shot.png";
    options.screenshotFrames = 1;
    EXPECT_EQ(RunDesktop(world, options), kDesktopScreenshotFailed);
    EXPECT_EQ(capture.Count("Window: "), 1);
    EXPECT_TRUE(capture.Contains("Window: cannot write screenshot " + options.screenshotPath));
}

// Posts SDL events from inside the frame loop, as a user would, and records what the frame after
// each saw.
class EventScript : public Component {
public:
    std::vector<std::string> seen;
    int frame = 0;

protected:
    void Update() override {
        ++frame;
        // The backend's window is the one whose GL context is current while components update, so
        // the events can carry its real id.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        Uint32 id = SDL_GetWindowID(window);
        SDL_Event e{};
        if (frame == 1) {
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = SDL_PRESSED;
            e.button.x = 10;
            e.button.y = 20;
            SDL_PushEvent(&e);
            // SDL_PushEvent copies the event, so the variable can be used again. SDL_Event is a
            // union, and without the reset the mouse button's bytes would show up in the key
            // fields.
            e = {};
            e.type = SDL_KEYDOWN;
            e.key.windowID = id;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
        } else if (frame == 2) {
            // SDL counts mouse y down from the top while Input counts up from the bottom: y 20 in
            // a drawable 100 pixels high is expected as 80.
            int h = 0;
            SDL_GL_GetDrawableSize(window, nullptr, &h);
            if (Input::PointerPressedThisFrame() && Input::PointerPosition() == Vec2{10, float(h - 20)})
                seen.push_back("press at y-up position");
            if (Input::KeyPressedThisFrame(Key::Escape)) seen.push_back("escape");
            // All three window events are queued in one frame. A paused World does not step, so
            // after a focus loss alone no later Update could post the focus gain or the close.
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = id;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&e);
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&e);
        }
    }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

TEST_F(WindowTest, EventsReachInputAndFocusPausesUntilTheWindowCloses) {
    auto& script = GameObject::Create("script").AddComponent<EventScript>();
    // No screenshot is asked for, so the run lasts until the close event that the script posts in
    // frame 2.
    DesktopOptions options;
    options.width = 100;
    options.height = 100;
    EXPECT_EQ(RunDesktop(world, options), kDesktopOk);
    EXPECT_EQ(script.seen, (std::vector<std::string>{"press at y-up position", "escape", "pause", "resume"}));
    EXPECT_FALSE(world.Paused());
}

// Resident memory now, in KB (not the peak).
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The first two fields are the total and the resident size in pages; with 4096-byte pages each
    // resident page counts as 4 KB. If the file cannot be read, the result is 0, which the test
    // rejects for its first sample.
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A pass the rasteriser cannot keep up with: each frame streams fresh vertices for many blended
// full-window quads, as the game's sprites and interface do. A driver that queues frames keeps each
// frame's copy until the rasteriser gets to it.
class StreamingPass : public RenderPass {
public:
    static constexpr int kQuads = 4000;
    int frames = 0;
    long kbAt100 = 0, kbAt1200 = 0;

    void Render(int, int) override {
        // The pass is made before the window exists, so its GL objects can only be created at the
        // first Render, when a context is current.
        if (!_vbo) Build();
        std::vector<float> v;
        // 4000 quads of 6 vertices with 2 floats each come to 48,000 floats, or 192,000 bytes per
        // frame. The offset d depends on the frame number, so the data changes from one frame to
        // the next.
        v.reserve(kQuads * 6 * 2);
        for (int q = 0; q < kQuads; ++q) {
            // Most quads are specks; every 100th covers the window.
            float e = q % 100 == 0 ? 1.0f : 0.01f, d = static_cast<float>((q + frames) % 7) * 0.001f;
            v.insert(v.end(), {-e + d, -e, e, -e, e, e - d, -e + d, -e, e, e - d, -e, e});
        }
        glUseProgram(_program);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // Giving the buffer new storage on each frame lets the driver keep the old contents for
        // draws still waiting. Those copies are what piles up if too many frames are in flight.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STREAM_DRAW);
        // With blending on, each of the 40 full-window quads has to be mixed with what lies under
        // it, so none can be skipped as hidden.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, kQuads * 6);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        ++frames;
        // The count has just gone up, so each sample is taken after that many frames have been
        // submitted. The one at 100 leaves out the growth of the start-up.
        if (frames == 100) kbAt100 = ResidentKb();
        if (frames == 1200) kbAt1200 = ResidentKb();
    }

private:
    void Build() {
        const char* vs =
            "#version 300 es\nlayout(location = 0) in vec2 aPos;\n"
            "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n";
        const char* fs =
            "#version 300 es\nprecision mediump float;\nout vec4 oColor;\n"
            "void main() { oColor = vec4(0.2, 0.4, 0.8, 0.05); }\n";
        auto compile = [](GLenum type, const char* src) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        _program = glCreateProgram();
        glAttachShader(_program, compile(GL_VERTEX_SHADER, vs));
        glAttachShader(_program, compile(GL_FRAGMENT_SHADER, fs));
        glLinkProgram(_program);
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glEnableVertexAttribArray(0);
        // The vertex array remembers the buffer bound at this moment, so the bind above must come
        // first. Render can then refill the same buffer without describing the layout again.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
    }
    GLuint _program = 0, _vao = 0, _vbo = 0;
};

// Draws into a texture of its own (as a preview camera does) and leaves that target bound.
class TexturePass : public RenderPass {
public:
    void Render(int, int) override {
        if (!_fbo) {
            glGenTextures(1, &_tex);
            glBindTexture(GL_TEXTURE_2D, _tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenFramebuffers(1, &_fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _tex, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glViewport(0, 0, 16, 16);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    [[nodiscard]] int Order() const override { return 0; }

private:
    GLuint _fbo = 0, _tex = 0;
};

// Fills whatever target is current with one colour.
class FillPass : public RenderPass {
public:
    void Render(int, int) override {
        glClearColor(1, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    [[nodiscard]] int Order() const override { return 10; }
};

// A pass that drew into a texture and left it bound must not take the screen from the passes
// after it.
TEST_F(WindowTest, APassDrawingIntoATextureLeavesTheScreenToTheNextPass) {
    world.AddSubsystem(std::make_unique<FillPass>());
    world.AddSubsystem(std::make_unique<TexturePass>());
    Image img = Shoot(64, 48);
    ASSERT_EQ(img.w, 64);
    for (Vec2 p : {Vec2{2, 2}, Vec2{32, 24}, Vec2{61, 45}}) EXPECT_TRUE(Near(img.At(p), kYellow));
}

// A menu hides the screens it does not show when it starts; a scene loaded at the end of a step
// must not be drawn before that, or its first frame flashes every screen at once.
class HideOnStart : public Component {
public:
    void Start() override { gameObject().SetActive(false); }
};

class LoadOnFirstUpdate : public Component {
public:
    explicit LoadOnFirstUpdate(std::string scene) : _scene(std::move(scene)) {}
    void Update() override {
        // LoadScene only queues the load for the end of the step, so one request is enough.
        if (_asked) return;
        _asked = true;
        World::Current().LoadScene(_scene);
    }

private:
    std::string _scene;
    bool _asked = false;
};

TEST_F(WindowTest, SceneLoadedInAStepIsFirstDrawnOnceItsObjectsHaveStarted) {
    world.RegisterScene("Next", [] {
        AddShape("cover", Shape2D::Kind::Box, kRed, {40, 40}, {0, 0, 0}).AddComponent<HideOnStart>();
    });
    world.RegisterScene("First",
                        [] { GameObject::Create("loader").AddComponent<LoadOnFirstUpdate>("Next"); });
    world.LoadSceneNow("First");
    std::vector<int> drawn;
    std::vector<std::string> shots;
    DesktopOptions options;
    options.width = 64;
    options.height = 64;
    options.screenshotPath = dir + "/last.png";
    options.screenshotFrames = 4;
    files.push_back(options.screenshotPath);
    // The path returned here is where the frame is written. Each call notes the frame number and
    // adds the file to the list that TearDown deletes.
    options.captureFrame = [&](int frame) {
        drawn.push_back(frame);
        shots.push_back(dir + "/frame" + std::to_string(frame) + ".png");
        files.push_back(shots.back());
        return shots.back();
    };
    ASSERT_EQ(RunDesktop(world, options), kDesktopOk);
    // Step 1 ends by loading the scene and is not drawn, so the four frames asked for are those of
    // steps 2 to 5.
    EXPECT_EQ(drawn, (std::vector<int>{2, 3, 4, 5})) << "the step that loads the scene draws nothing";
    for (const std::string& shot : shots) {
        Image img = Load(shot);
        ASSERT_EQ(img.w, 64) << shot;
        // The red cover is larger than the view, so the centre would be red in any frame drawn
        // before Start hid it.
        EXPECT_TRUE(Near(img.At(Px(img, {0, 0})), Canvas2D::GroundColor())) << shot;
    }
}

// Unpaced frames (screenshot mode) while the rasteriser lags: memory after 1,200 frames stays
// near what it was after 100, because the frames in flight are capped.
TEST_F(WindowTest, UnpacedFramesKeepMemoryBounded) {
    // The World takes ownership of the pass, and the reference stays usable after the run because
    // the fixture's World is still alive.
    auto& pass = world.AddSubsystem(std::make_unique<StreamingPass>());
    Image img = Shoot(128, 128, 1200);
    // Fewer frames would leave kbAt1200 at 0, and the upper bound below would then hold without
    // testing anything.
    ASSERT_EQ(pass.frames, 1200);
    ASSERT_GT(pass.kbAt100, 0);
    // Each unbounded frame would keep about 200 KB of vertices: well over 100 MB over the run.
    const long margin = std::max(pass.kbAt100 / 10, 16L * 1024);
    // The margin is a tenth of the first sample but at least 16 MB: for 80,000 KB the tenth is
    // 8,000, so 16,384 applies. Keeping the vertices of the 1,100 frames in between would add
    // about 200 MB.
    EXPECT_LE(pass.kbAt1200, pass.kbAt100 + margin)
        << "RSS " << pass.kbAt100 / 1024 << " MB after 100 frames, " << pass.kbAt1200 / 1024
        << " MB after 1200";
}

}  // namespace
